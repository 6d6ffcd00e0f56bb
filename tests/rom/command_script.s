| A console program for tests of the sound driver: it loads the driver, runs VDP DMA from ROM
| every frame, as a game does, and sends the driver the commands of a script at their frames.
|
| The test appends at `data` (the end of this image):
|   +0  long: the sound table's address
|   +4  the script, 6 bytes an entry: frame (word), command, first and second argument, 0;
|       frame 0xFFFF ends it. Besides the driver's commands (any byte goes to the driver):
|         0xFD  plays song second argument only if the driver has refused first argument
|               commands so far
|         0xFC  sounds the fewest passes of the driver's idle loop in a frame since the last
|               0xFC as a tone of that PSG divider on channel first argument (a measure of
|               the driver's load; channel 0xFF only starts the count again; the same for
|               the most passes with 0xFB)

        .equ    VERSION,        0xA10001
        .equ    TMSS,           0xA14000
        .equ    VDP_DATA,       0xC00000
        .equ    VDP_CTRL,       0xC00004
        .equ    FRAMES,         0xFF0000        | long: vertical blanks since power-on
        .equ    FEWEST,         0xFF0004        | word: fewest idle passes of a frame
        .equ    MOST,           0xFF0006        | word: most idle passes of a frame
        .equ    PSG,            0xC00011

        .text
        .global _start
_start:
        .long   0x01000000
        .long   reset
        .rept   22
        .long   halt
        .endr
        .rept   6
        .long   ignore
        .endr
        .long   vblank
        .long   ignore
        .rept   32
        .long   halt
        .endr

        .org    0x100
        .fill   256, 1, 0x20                    | written by the ROM builder

        .org    0x200
reset:
        move.w  #0x2700, %sr
        move.b  VERSION, %d0
        andi.b  #0x0F, %d0
        beq.s   1f
        move.l  #0x53454741, TMSS
1:      clr.l   FRAMES
        move.w  #0xFFFF, FEWEST
        clr.w   MOST
        tst.w   VDP_CTRL
        lea     vdp_registers(%pc), %a0
        moveq   #(vdp_registers_end - vdp_registers) / 2 - 1, %d0
2:      move.w  (%a0)+, VDP_CTRL
        dbra    %d0, 2b
        move.l  data(%pc), %a0
        bsr     sound_load
        lea     data+4(%pc), %a2                | the script
        move.w  #0x2000, %sr
frame:
        move.l  FRAMES, %d1
1:      cmp.l   FRAMES, %d1
        beq.s   1b
        bsr     dma
        bsr     load
        move.l  FRAMES, %d1
2:      cmp.w   (%a2), %d1                      | every entry due by this frame
        bcs.s   frame
        move.b  2(%a2), %d0
        move.b  3(%a2), %d3
        move.b  4(%a2), %d2
        addq.l  #6, %a2
        cmpi.b  #0xFD, %d0
        beq.s   if_refused
        cmpi.b  #0xFC, %d0
        beq.s   fewest
        cmpi.b  #0xFB, %d0
        beq.s   most
        move.b  %d3, %d1
        bsr     sound_command
        move.l  FRAMES, %d1
        bra.s   2b
if_refused:
        bsr     sound_hold
        move.b  SOUND_AREA + 12, %d4
        bsr     sound_release
        cmp.b   %d3, %d4
        bne.s   3f
        move.b  %d2, %d0
        bsr     sound_play
3:      move.l  FRAMES, %d1
        bra.s   2b

fewest:
        move.w  FEWEST, %d4
        move.w  #0xFFFF, FEWEST
        cmpi.b  #0xFF, %d3                      | channel 0xFF: only start counting again
        bne.s   tone
        move.l  FRAMES, %d1
        bra     2b
most:
        move.w  MOST, %d4
        clr.w   MOST
| The PSG channel d3 at full level with the divider d4.
tone:
        andi.b  #3, %d3
        lsl.b   #5, %d3
        move.b  %d4, %d0
        andi.b  #0x0F, %d0
        or.b    %d3, %d0
        ori.b   #0x80, %d0
        move.b  %d0, PSG
        lsr.w   #4, %d4
        andi.b  #0x3F, %d4
        move.b  %d4, PSG
        ori.b   #0x90, %d3
        move.b  %d3, PSG
        move.l  FRAMES, %d1
        bra     2b

| The idle passes of the driver's last frame into the fewest and the most.
load:
        bsr     sound_hold
        move.b  SOUND_AREA + 81, %d0
        lsl.w   #8, %d0
        move.b  SOUND_AREA + 80, %d0
        bsr     sound_release
        cmp.w   FEWEST, %d0
        bcc.s   1f
        move.w  %d0, FEWEST
1:      cmp.w   MOST, %d0
        bls.s   2f
        move.w  %d0, MOST
2:      rts

| 8 KB from ROM to VRAM, as a game's frame might move: the 68000 waits while it runs.
dma:
        move.w  #0x8F02, VDP_CTRL
        move.w  #0x9300, VDP_CTRL               | 4096 words
        move.w  #0x9410, VDP_CTRL
        move.w  #0x9500, VDP_CTRL               | from 0
        move.w  #0x9600, VDP_CTRL
        move.w  #0x9700, VDP_CTRL
        move.l  #0x40000080, VDP_CTRL           | to VRAM 0, DMA
        rts

| Mode 5, display and vertical blank interrupt on, DMA on, planes at 0xC000 and 0xE000.
vdp_registers:
        .word   0x8004, 0x8174, 0x8230, 0x833C, 0x8407, 0x856C, 0x8700, 0x8A00
        .word   0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001, 0x9100, 0x9200
vdp_registers_end:

vblank:
        tst.w   VDP_CTRL
        addq.l  #1, FRAMES
        rte
ignore:
        rte
halt:
        move.w  #0x2700, %sr
        bra.s   halt

        .include "sound_driver.inc"

        .balign 2
data:
