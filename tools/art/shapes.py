import math, random
def blob(cx, cy, r, n=9, jit=0.25, seed=1, sx=1.0, sy=1.0):
    rnd = random.Random(seed)
    pts = []
    for i in range(n):
        a = 2*math.pi*i/n + rnd.uniform(-0.15, 0.15)
        rr = r*(1+rnd.uniform(-jit, jit))
        pts.append((cx+rr*math.cos(a)*sx, cy+rr*math.sin(a)*sy))
    # Catmull-Rom to bezier
    d = "M%.2f %.2f" % pts[0]
    for i in range(n):
        p0, p1, p2, p3 = pts[i-1], pts[i], pts[(i+1)%n], pts[(i+2)%n]
        c1 = (p1[0]+(p2[0]-p0[0])/6, p1[1]+(p2[1]-p0[1])/6)
        c2 = (p2[0]-(p3[0]-p1[0])/6, p2[1]-(p3[1]-p1[1])/6)
        d += "C%.2f %.2f %.2f %.2f %.2f %.2f" % (c1+c2+p2)
    return d+"Z"
