(Main program: two holes and a pocket, the pocket twice)
G0 X0 Y0
G71 L100 (first pocket)
G0 X50 Y0
G71 L100
G0 X100 Y100
M2
(The pocket: relative to where it is called)
N100 G1 Z-1
G1 X:10
G1 Y:10
G3 X:-10 Y:0 I:-5 J:0
G1 Y:-10
G0 Z5
G72
N200 G1 X999 (never reached)
