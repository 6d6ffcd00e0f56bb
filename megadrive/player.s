| The console player: plays a song on the Mega Drive through the sound driver on the Z80.
|
| The 68000 loads the driver (sound_driver.inc), starts the song and shows its title and the
| step of the event now playing, which it reads from the driver; the driver does the rest.
|
| The ROM builder appends the song block at `song`, the end of this image:
|
|   +0     flags: bit 0 = start again from the top at the end mark
|   +2     title, 40 characters (shown on screen)
|   +42    six patches of 30 bytes, for the channel fields 0 1 2 4 5 6: the registers
|          0x30 0x34 .. 0x9C (operators in register order 1 3 2 4), then 0xB0 and 0xB4
|   +222   the music data file, byte for byte

        .equ    VERSION,        0xA10001
        .equ    TMSS,           0xA14000
        .equ    VDP_DATA,       0xC00000
        .equ    VDP_CTRL,       0xC00004

        .equ    FRAMES,         0xFF0000        | long: vertical blanks since power-on
        .equ    SHOWN_STEP,     0xFF0010        | long: the step shown
        .equ    PLAYING_STEP,   0xFF0014        | long: the step of the last event
        .equ    DIGITS,         0xFF0018        | 5 bytes: the step in decimal

        .equ    SONG_TITLE,     2

        | The screen: plane A at 0xC000, 64 cells a row; the title and the step in 40 columns.
        .equ    TITLE_AT,       0x40000003 + ((11 * 128) << 16)
        .equ    STEP_LABEL_AT,  0x40000003 + ((14 * 128 + 15 * 2) << 16)
        .equ    STEP_AT,        0x40000003 + ((14 * 128 + 20 * 2) << 16)
        .equ    STEP_PALETTE,   0x2000          | palette line 1: green digits

        .text
        .global _start
_start:
vectors:
        .long   0x01000000                      | stack at the top of RAM
        .long   reset
        .rept   22
        .long   halt                            | bus and address errors, traps ...
        .endr
        .rept   6
        .long   ignore                          | spurious, levels 1 to 5 (4: horizontal blank)
        .endr
        .long   vblank                          | level 6 at 0x78: vertical blank
        .long   ignore                          | level 7
        .rept   32
        .long   halt
        .endr

        .org    0x100
header:
        .fill   256, 1, 0x20                    | written by the ROM builder

        .org    0x200
reset:
        move.w  #0x2700, %sr                    | no interrupts while setting up
        move.b  VERSION, %d0
        andi.b  #0x0F, %d0
        beq.s   1f
        move.l  #0x53454741, TMSS               | "SEGA": the console's security check
1:
        lea     0xFF0000, %a0                   | clear the variables
        moveq   #31, %d0
3:      clr.l   (%a0)+
        dbra    %d0, 3b
        move.l  #-1, SHOWN_STEP                 | the step is drawn at once
        bsr     video_init
        lea     sound_table(%pc), %a0
        bsr     sound_load
        move.w  #0x2000, %sr                    | vertical blank interrupts on
        moveq   #0, %d0
        bsr     sound_play
showing:
        move.l  FRAMES, %d1                     | once a frame
1:      cmp.l   FRAMES, %d1
        beq.s   1b
        bsr     sound_step
        move.l  %d0, PLAYING_STEP
        bsr     show_step
        bra.s   showing

        .balign 2
sound_table:
        .byte   1, 0, 0, 0
        .long   song

        .include "sound_driver.inc"

| The VDP: registers with the display off, VRAM cleared, two colours, the font as tiles 0x20..
| 0x5F, the title and "STEP", then the display on.
video_init:
        tst.w   VDP_CTRL
        lea     vdp_registers(%pc), %a0
        moveq   #(vdp_registers_end - vdp_registers) / 2 - 1, %d0
1:      move.w  (%a0)+, VDP_CTRL
        dbra    %d0, 1b

        move.l  #0x40000000, VDP_CTRL           | VRAM from 0
        move.w  #0x7FFF, %d0
        moveq   #0, %d1
2:      move.w  %d1, VDP_DATA
        dbra    %d0, 2b
        move.l  #0xC0020000, VDP_CTRL           | colour 1 of palette line 0: white
        move.w  #0x0EEE, VDP_DATA
        move.l  #0xC0220000, VDP_CTRL           | colour 1 of palette line 1: green
        move.w  #0x00E0, VDP_DATA

        move.l  #0x44000000, VDP_CTRL           | tile 0x20 at VRAM 0x400
        lea     font(%pc), %a0
        move.w  #64 * 8 - 1, %d0
3:      move.b  (%a0)+, %d1                     | a row: a pixel of colour 1 for each bit set
        moveq   #0, %d2
        moveq   #7, %d3
4:      lsl.l   #4, %d2
        add.b   %d1, %d1
        bcc.s   5f
        addq.l  #1, %d2
5:      dbra    %d3, 4b
        move.l  %d2, VDP_DATA
        dbra    %d0, 3b

        move.l  #TITLE_AT, VDP_CTRL
        lea     song+SONG_TITLE, %a0
        moveq   #39, %d0
6:      moveq   #0, %d1
        move.b  (%a0)+, %d1
        bsr.s   glyph
        move.w  %d1, VDP_DATA
        dbra    %d0, 6b
        move.l  #STEP_LABEL_AT, VDP_CTRL
        lea     step_label(%pc), %a0
        moveq   #3, %d0
7:      moveq   #0, %d1
        move.b  (%a0)+, %d1
        move.w  %d1, VDP_DATA
        dbra    %d0, 7b
        move.w  #0x8164, VDP_CTRL               | display on
        rts

| The tile of the character d1.w: itself from 0x20 to 0x5F, otherwise "?".
glyph:
        cmpi.w  #0x60, %d1
        bcc.s   1f
        cmpi.w  #0x20, %d1
        bcc.s   2f
1:      moveq   #0x3F, %d1
2:      rts

step_label:
        .ascii  "STEP"

| Mode 5, vertical blank interrupt on, display off, 40 columns, planes at 0xC000 and 0xE000.
vdp_registers:
        .word   0x8004, 0x8124, 0x8230, 0x833C, 0x8407, 0x856C, 0x8700, 0x8A00
        .word   0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001, 0x9100, 0x9200
vdp_registers_end:

| Draws the step of the last event, five digits, when it changed. Changes d0 d1 d3 a2.
show_step:
        move.l  PLAYING_STEP, %d0
        cmp.l   SHOWN_STEP, %d0
        beq.s   9f
        move.l  %d0, SHOWN_STEP
        lea     DIGITS+5, %a2
        moveq   #4, %d3
1:      divu.w  #10, %d0                        | remainder in the high word
        swap    %d0
        addi.b  #0x30, %d0
        move.b  %d0, -(%a2)
        clr.w   %d0
        swap    %d0
        dbra    %d3, 1b
        move.l  #STEP_AT, VDP_CTRL
        moveq   #4, %d3
2:      moveq   #0, %d1
        move.b  (%a2)+, %d1
        ori.w   #STEP_PALETTE, %d1
        move.w  %d1, VDP_DATA
        dbra    %d3, 2b
9:      rts

font:
        .include "font.inc"

| Vertical blank: acknowledge and count it.
vblank:
        tst.w   VDP_CTRL
        addq.l  #1, FRAMES
        rte

ignore:
        rte

halt:
        move.w  #0x2700, %sr
        bra.s   halt

        .balign 2
song:
