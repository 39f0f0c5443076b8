# Writes N pseudo-random cards (seeded) of the record layout a module header declares, with
# now and then a length byte past its field, for scripts/cli-snapshot.sh.
# Usage: random-cards.py HEADER OUT N SEED
import re,sys,random
hdr,out,n,seed=sys.argv[1],sys.argv[2],int(sys.argv[3]),int(sys.argv[4])
t=open(hdr).read()
specs=re.findall(r'\{"([^"]+)",\s*(\d+)(?:,\s*FieldKind::(\w+))?\}',t)
r=random.Random(seed)
words="Rossi Bianchi Verdi Milano Roma turno mattina sera progetto 12/03/2024 01/01/2025 31/12/2024 08:00 17:30 1.234,50 300 ABC RSSMRA80A01H501U àèì".split()
b=bytearray()
for i in range(n):
    for name,w,kind in specs:
        w=int(w)
        s=" ".join(r.choice(words) for _ in range(r.randint(0,4))).encode('cp1252')[:w]
        if kind=='ZText':
            s=s[:w]; b+=s+b'\0'*(w+1-len(s))
        else:
            L=len(s)
            if r.random()<0.002: L=min(255,w+5)
            b+=bytes([L])+s+b'\0'*(w-len(s))
open(out,'wb').write(b)
