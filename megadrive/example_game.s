| An example game with the sound driver: it plays song 0 while it scrolls a picture, moving
| the scroll table and a block of tiles from ROM to VRAM by DMA every frame, and it plays
| effect 0 when A, B, C or Start is pressed on the first joypad.
|
| Assemble it with Debian's binutils-m68k-linux-gnu, in the folder that holds it:
|   m68k-linux-gnu-as -m68000 -I . -o game.o game.s
|   m68k-linux-gnu-ld -Ttext=0 -e _start -o game.elf game.o
|   m68k-linux-gnu-objcopy -O binary -j .text game.elf game.bin
| (game.md, written beside it, is the same image with its header's checksum and size filled.)

        .equ    VERSION,        0xA10001
        .equ    TMSS,           0xA14000
        .equ    PAD_DATA,       0xA10003
        .equ    PAD_CONTROL,    0xA10009
        .equ    VDP_DATA,       0xC00000
        .equ    VDP_CTRL,       0xC00004
        .equ    FRAMES,         0xFF0000        | long: vertical blanks since power-on
        .equ    BUTTONS,        0xFF0004        | byte: A B C Start held last frame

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
        .ascii  "SEGA MEGA DRIVE "
        .fill   240, 1, 0x20                    | the rest of the header (ombrix-music fills it)

        .org    0x200
reset:
        move.w  #0x2700, %sr
        move.b  VERSION, %d0
        andi.b  #0x0F, %d0
        beq.s   1f
        move.l  #0x53454741, TMSS               | "SEGA": the console's security check
1:      clr.l   FRAMES
        clr.b   BUTTONS
        move.b  #0x40, PAD_CONTROL              | TH is an output
        move.b  #0x40, PAD_DATA
        bsr     picture
        lea     sound_table, %a0
        bsr     sound_load
        moveq   #0, %d0
        bsr     sound_play
        move.w  #0x2000, %sr

main:
        move.l  FRAMES, %d1                     | once a frame, at its vertical blank
1:      cmp.l   FRAMES, %d1
        beq.s   1b
        bsr     scroll
        bsr     buttons
        bra.s   main

| DMA from ROM: the scroll of each line (a wave that moves a line a frame) and 4 KB of tiles.
scroll:
        move.l  FRAMES, %d0
        andi.l  #127, %d0
        add.l   %d0, %d0
        add.l   %d0, %d0
        lea     wave, %a0
        add.l   %a0, %d0                        | the wave from this frame's line
        move.l  #0x7C000003, %d1                | to the scroll table at 0xFC00
        move.w  #448, %d2                       | 224 lines, planes A and B
        bsr     dma
        lea     tiles, %a0
        move.l  %a0, %d0
        move.l  #0x40000000, %d1                | to the tiles at 0
        move.w  #2048, %d2
        bra     dma

| d2 words from ROM d0 to the VRAM command d1 (DMA bit added); the 68000 waits while it runs.
dma:
        move.w  #0x8F02, VDP_CTRL
        move.w  %d2, %d3
        andi.w  #0xFF, %d3
        ori.w   #0x9300, %d3
        move.w  %d3, VDP_CTRL
        move.w  %d2, %d3
        lsr.w   #8, %d3
        ori.w   #0x9400, %d3
        move.w  %d3, VDP_CTRL
        lsr.l   #1, %d0
        move.w  %d0, %d3
        andi.w  #0xFF, %d3
        ori.w   #0x9500, %d3
        move.w  %d3, VDP_CTRL
        lsr.l   #8, %d0
        move.w  %d0, %d3
        andi.w  #0xFF, %d3
        ori.w   #0x9600, %d3
        move.w  %d3, VDP_CTRL
        lsr.l   #8, %d0
        andi.w  #0x7F, %d0
        ori.w   #0x9700, %d0
        move.w  %d0, VDP_CTRL
        ori.l   #0x80, %d1
        move.l  %d1, VDP_CTRL
        rts

| A, B, C or Start newly pressed: effect 0 over the music, priority 1.
buttons:
        move.b  #0x40, PAD_DATA                 | TH high: C B in bits 5 4
        nop
        nop
        move.b  PAD_DATA, %d0
        move.b  #0x00, PAD_DATA                 | TH low: Start A in bits 5 4
        nop
        nop
        move.b  PAD_DATA, %d1
        move.b  #0x40, PAD_DATA
        andi.b  #0x30, %d0
        andi.b  #0x30, %d1
        lsr.b   #2, %d1
        or.b    %d1, %d0
        not.b   %d0                             | held: 1
        andi.b  #0x3C, %d0
        move.b  BUTTONS, %d1
        move.b  %d0, BUTTONS
        not.b   %d1
        and.b   %d1, %d0                        | held now, not before
        beq.s   1f
        moveq   #0, %d0
        moveq   #1, %d1
        bsr     sound_effect
1:      rts

| The VDP in mode 5, the palette, the tiles and plane A filled with them.
picture:
        tst.w   VDP_CTRL
        lea     vdp_registers(%pc), %a0
        moveq   #(vdp_registers_end - vdp_registers) / 2 - 1, %d0
1:      move.w  (%a0)+, VDP_CTRL
        dbra    %d0, 1b
        move.l  #0xC0000000, VDP_CTRL           | palette line 0
        lea     palette(%pc), %a0
        moveq   #15, %d0
2:      move.w  (%a0)+, VDP_DATA
        dbra    %d0, 2b
        lea     tiles, %a0                      | the tiles (moved again by DMA every frame)
        move.l  #0x40000000, VDP_CTRL
        move.w  #2047, %d0
3:      move.w  (%a0)+, VDP_DATA
        dbra    %d0, 3b
        move.l  #0x40000003, VDP_CTRL           | plane A at 0xC000: 64 x 32 cells
        moveq   #0, %d1
        move.w  #64 * 32 - 1, %d0
4:      move.w  %d1, %d2
        andi.w  #15, %d2
        move.w  %d2, VDP_DATA
        addq.w  #1, %d1
        dbra    %d0, 4b
        move.w  #0x8174, VDP_CTRL               | display, vertical blank interrupt, DMA on
        rts

| Mode 5, display off, scroll by line, planes A at 0xC000 and B at 0xE000, scroll table 0xFC00.
vdp_registers:
        .word   0x8004, 0x8134, 0x8230, 0x833C, 0x8407, 0x856C, 0x8700, 0x8A00
        .word   0x8B03, 0x8C81, 0x8D3F, 0x8F02, 0x9001, 0x9100, 0x9200
vdp_registers_end:

palette:
        .word   0x0000, 0x0E00, 0x0E40, 0x0E80, 0x0EC0, 0x0AE0, 0x04E0, 0x00E4
        .word   0x00EA, 0x00AE, 0x004E, 0x040E, 0x0A0E, 0x0E0A, 0x0EEE, 0x0888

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

| 16 tiles, each a check of two colours, 32 bytes each; 4 KB with repeats.
        .balign 2
tiles:
        .set    t, 0
        .rept   128
        .set    c, t & 15
        .set    d, (t + 5) & 15
        .rept   4
        .long   c * 0x11110000 + d * 0x00001111
        .endr
        .rept   4
        .long   d * 0x11110000 + c * 0x00001111
        .endr
        .set    t, t + 1
        .endr

| The scroll of each line, planes A and B: a triangle wave of 64 pixels, two words a line,
| long enough for 128 frames' start lines.
wave:
        .set    i, 0
        .rept   352
        .word   ((i & 127) ^ ((0 - ((i & 127) >> 6)) & 127)) - 32
        .word   0
        .set    i, i + 1
        .endr

| The sound table and the songs' and effects' blocks (sounds.s, written by ombrix-music
| driver).
        .balign 2
sound_table:
        .include "sounds.s"
