; Garden hatch patterns, written by hand for the pattern-file tests.
; BRICK has two families, GRAVEL one; FLAT has no spacing between its
; lines and is not read.
*BRICK,Brick running bond
0, 0,0, 0,.25
90, 0,0, .25,.25, .25,-.25
*GRAVEL,Loose gravel
45, 0,0, 0,.125
*FLAT,Lines without spacing
0, 0,0, 1,0
