; The sound driver: runs on the Z80 and plays songs in the music data file's format
; (output.bin) with their patches, while the 68000 runs the game.
;
; The 68000 loads this image at 0x0000 of the Z80's RAM with the Z80 held in reset, fills the
; set-up bytes of the command area (0x1F00, below) and lets the Z80 run. From then on it talks
; to the driver only through the command area: it queues commands and reads the status.
;
; Time is counted in ticks by the vertical blank, as the console's 68000 player did: a tick is
; a frame of an NTSC console (59.92 Hz), and a PAL console (49.70 Hz) counts 1.2057 ticks a
; frame, so that a song keeps its tempo on both. A step lasts T ticks; the first event sounds
; on the first vertical blank after the song is started.
;
; The sound table (in the 68000's space, its address in the set-up bytes):
;   +0 number of songs (0..255)   +1 number of effects   +2 two bytes 0
;   +4 the songs' addresses, four bytes each, big-endian (the 68000's order), then the
;      effects' addresses
; An effect block (a PSG sequence over the music):
;   +0 kind: 1    +1 PSG channel: 0 1 2 tone, 3 noise    +2 ticks, 2 bytes big-endian
;   +4 each tick two bytes big-endian: bits 15..12 attenuation (15 silent), bits 9..0 the
;      tone's divider on an NTSC console (0 keeps the one before; the driver converts it on
;      PAL); on the noise channel bits 2..0 the noise control (white, rate)
; A song block:
;   +0 flags: bit 0 of the second byte = start again from the top at the end mark
;   +2 title, 40 characters (for the 68000's screen; the driver skips it)
;   +42 six patches of 30 bytes, for the channel fields 0 1 2 4 5 6: the registers 0x30 0x34
;       .. 0x9C (operators in register order 1 3 2 4), then 0xB0 and 0xB4
;   +222 the music data file, byte for byte
;
; The song is read through the bank window (0x8000..0xFFFF shows the 32 KB of the 68000's
; space that the bank register chose); every read checks the bank, so data may cross any
; number of 32 KB edges.

        .equ    YM_A1,          0x4000          ; status, part I address
        .equ    YM_D1,          0x4001
        .equ    YM_A2,          0x4002
        .equ    YM_D2,          0x4003
        .equ    BANK,           0x6000
        .equ    PSG,            0x7F11
        .equ    WINDOW,         0x8000

; The command area. Set-up bytes, written by the 68000 before it lets the Z80 run:
        .equ    AREA,           0x1F00
        .equ    A_READY,        AREA + 0        ; Z80: 1 once it runs
        .equ    A_WRITE,        AREA + 1        ; 68000: the next queue slot it writes (0..15)
        .equ    A_READ,         AREA + 2        ; Z80: the next queue slot it reads (0..15)
        .equ    A_DMA,          AREA + 3        ; 68000: not 0 while it runs DMA from ROM
        .equ    A_TABLE,        AREA + 4        ; 68000: the sound table's address, 3 bytes,
                                                ; low byte first
        .equ    A_REGION,       AREA + 7        ; 68000: 1 on a PAL (50 Hz) console
; Status, written by the Z80:
        .equ    A_STATE,        AREA + 8        ; 0 stopped, 1 playing, 2 paused
        .equ    A_SONG,         AREA + 9        ; the song playing or last played
        .equ    A_STEP,         AREA + 10       ; 2 bytes, low first: step of the last event
        .equ    A_REFUSED,      AREA + 12       ; commands refused so far (wraps)
        .equ    A_VOLUME,       AREA + 13       ; the volume set, 0..127
        .equ    A_FRAMES,       AREA + 14       ; vertical blanks seen (wraps)
        .equ    A_EFFECT,       AREA + 15       ; the effect playing, 0xFF for none
        .equ    A_QUEUE,        AREA + 16       ; 16 slots of 4 bytes: command, 3 arguments
        .equ    QUEUE_MASK,     15
        .equ    A_IDLE,         AREA + 80       ; 2 bytes: passes of the idle loop in the last
                                                ; frame (a measure of the driver's load)

; Commands (the first byte of a slot):
        .equ    C_PLAY,         1               ; argument: song number
        .equ    C_STOP,         2
        .equ    C_PAUSE,        3
        .equ    C_RESUME,       4
        .equ    C_FADE,         5               ; argument: frames per 0.75 dB step (1..255)
        .equ    C_VOLUME,       6               ; argument: 0 (silent) .. 127 (full)
        .equ    C_EFFECT,       7               ; arguments: effect number, priority
        .equ    C_STOP_EFFECT,  8

        .equ    STACK_TOP,      AREA

        .equ    PAL_FRACTION,   13478           ; 59.922743 / 49.701460 - 1, times 65536

        .text
        .global _start
_start:
        di
        im      1
        ld      sp, STACK_TOP
        jp      init

        .org    0x38
; The vertical blank: count it. Interrupts stay off until the main loop has handled it, since
; the line stays raised for a while and would fire again.
vblank:
        push    af
        ld      a, (frames)
        inc     a
        ld      (frames), a
        pop     af
        ret

        .org    0x66
        retn

init:
        ld      hl, variables                   ; clear the variables
        ld      de, variables + 1
        ld      bc, variables_end - variables - 1
        ld      (hl), 0
        ldir
        ld      a, 0xFF
        ld      (bank), a                       ; no bank chosen yet
        ld      (bank + 1), a
        ld      a, 127
        ld      (volume), a
        ld      (A_VOLUME), a
        xor     a
        ld      (A_STATE), a
        ld      (A_STEP), a
        ld      (A_STEP + 1), a
        ld      (A_REFUSED), a
        dec     a
        ld      (A_EFFECT), a
        ld      hl, ntsc_fine
        ld      de, 0
        ld      a, (A_REGION)
        or      a
        jr      z, 1f
        ld      hl, pal_fine
        ld      de, PAL_FRACTION
1:      ld      (fnumbers), hl
        ld      (fraction_step), de
        call    chip_init
        ld      a, 1
        ld      (A_READY), a
        ei

main_loop:
        call    commands
        ld      hl, (idle)
        inc     hl
        ld      (idle), hl
        ld      a, (frames)
        ld      hl, frames_done
        cp      (hl)
        jr      z, main_loop
        inc     (hl)
        ld      (A_FRAMES), a
        ld      hl, (idle)
        ld      (A_IDLE), hl
        ld      hl, 0
        ld      (idle), hl
        call    frame
        call    interrupts_on
        jr      main_loop

; Interrupts on again, at least a scan line after the last one, whose line may still be raised.
interrupts_on:
        ld      b, 30
1:      djnz    1b
        ei
        ret

; One frame: 1 tick, or 2 when the fraction of a tick carries; then the fade.
frame:
        ld      hl, (fraction)
        ld      de, (fraction_step)
        add     hl, de
        ld      (fraction), hl
        jr      nc, 1f
        call    tick
        call    effect_tick
1:      call    tick
        call    effect_tick
        jp      fade_frame

; One tick of the song: when its wait is over, the events of its step (read ahead into the
; group), and the next group read.
tick:
        ld      a, (state)
        cp      1
        ret     nz
        ld      hl, (wait)
        dec     hl
        ld      (wait), hl
        ld      a, h
        or      l
        ret     nz
due:
        call    play_group
        ld      a, (group_end)
        or      a
        jr      nz, song_end
        ld      hl, (group_wait)
        ld      (wait), hl
        jp      read_group

song_end:
        call    keys_off
        ld      a, (loop)
        or      a
        jr      z, 1f
        ld      hl, (step)                      ; a pass of no length would spin here
        ld      a, h
        or      l
        jr      z, 1f
        call    rewind
        call    read_group
        jr      due
1:      xor     a
        ld      (state), a
        ld      (A_STATE), a
        ret

; The events of one step, read ahead: the words up to one with a delay (or the end mark),
; each note and key-off as an entry of the group: the channel field (bit 7 set for a note), the
; values for the registers 0xA4 and 0xA0. A rest, a key 2 or 3 and the channel fields 3 and 7
; only take their place in time; entries past the eighth of a step are dropped.
read_group:
        xor     a
        ld      (group_count), a
        ld      (group_end), a
        ld      hl, (step)
        ld      (group_step), hl
        ld      hl, group
        ld      (group_at), hl
1:      call    next_word                       ; D: bits 11..4, E: bits 3..0
        ld      a, d
        cp      0xFF
        jr      z, 3f
        call    group_entry
        ld      a, d                            ; the delay code: 0, 1, 2 or 4 steps
        rlca
        rlca
        and     3
        jr      z, 1b                           ; the next event is on the same step
        ld      c, a
        ld      b, 0
        ld      hl, delay_steps
        add     hl, bc
        ld      c, (hl)
        ld      hl, (step)
        add     hl, bc
        ld      (step), hl
        ld      a, (tempo)                      ; the wait: steps x T ticks
        ld      l, a
        ld      h, 0
2:      srl     c
        jr      c, 4f
        add     hl, hl
        jr      2b
4:      ld      (group_wait), hl
        ret
3:      ld      a, 1
        ld      (group_end), a
        ret

delay_steps:
        .byte   0, 1, 2, 4

        .equ    GROUP_SIZE,     8

; The entry of the word in D, E; keeps D and E.
group_entry:
        ld      a, d
        and     7
        ld      b, a                            ; B: the channel field
        cp      3
        ret     z
        cp      7
        ret     z
        ld      a, e
        cp      1
        ret     z
        or      a
        jr      z, 1f
        cp      4
        ret     c
        set     7, b
1:      ld      a, (group_count)
        cp      GROUP_SIZE
        ret     nc
        inc     a
        ld      (group_count), a
        push    de
        ld      hl, (group_at)
        ld      (hl), b
        inc     hl
        bit     7, b
        jr      z, 2f
        call    pitch                           ; DE: the values for 0xA4, 0xA0
        ld      (hl), d
        inc     hl
        ld      (hl), e
        inc     hl
        jr      3f
2:      inc     hl
        inc     hl
3:      ld      (group_at), hl
        pop     de
        ret

; The register values of the note in D, E: D = block << 3 | F-number bits 10..8 for 0xA4,
; E = the F-number's low byte for 0xA0. Keeps HL.
pitch:
        push    hl
        ld      a, e                            ; C: the semitone's entry, 2 bytes each
        sub     4
        add     a, a
        ld      c, a
        ld      a, d
        rrca
        rrca
        rrca
        and     7
        ld      d, a                            ; D: octave = block
        ld      hl, (fnumbers)
        or      a
        jr      nz, 1f
        ld      a, plain_offset                 ; octave 0 has no lower block
        add     a, c
        ld      c, a
1:      ld      a, l
        add     a, c
        ld      l, a
        jr      nc, 2f
        inc     h
2:      ld      e, (hl)                         ; F-number low byte
        inc     hl
        ld      a, (hl)                         ; bit 7: one block lower, bits 2..0: F high
        bit     7, a
        jr      z, 3f
        dec     d
3:      and     7
        ld      c, a
        ld      a, d
        add     a, a
        add     a, a
        add     a, a
        or      c
        ld      d, a
        pop     hl
        ret

; The group's events on the chip: every channel of the group off, the notes' pitches, then
; the notes' key-ons one after the other, so that the notes of a step start together.
play_group:
        ld      hl, (group_step)
        ld      (A_STEP), hl
        ld      a, (group_count)
        or      a
        ret     z
        ld      hl, group
        ld      b, a
1:      ld      a, (hl)
        and     7
        ld      c, a
        ld      a, 0x28
        call    ym1
        inc     hl
        inc     hl
        inc     hl
        djnz    1b
        ld      hl, group
        ld      a, (group_count)
        ld      d, a
2:      ld      b, (hl)
        inc     hl
        bit     7, b
        jr      z, 3f
        res     7, b
        ld      c, (hl)
        ld      a, 0xA4
        call    ym_channel
        inc     hl
        ld      c, (hl)
        ld      a, 0xA0
        call    ym_channel
        dec     hl
3:      inc     hl
        inc     hl
        dec     d
        jr      nz, 2b
        ld      hl, group
        ld      a, (group_count)
        ld      b, a
4:      ld      a, (hl)
        bit     7, a
        jr      z, 5f
        or      0xF0                            ; all four operators on
        ld      c, a
        ld      a, 0x28
        call    ym1
5:      inc     hl
        inc     hl
        inc     hl
        djnz    4b
        ret

; F-numbers of C..B, two bytes each: the low byte, then bit 7 set where the entry is twice the
; F-number for one block lower (finer steps), and the high bits. The octave-0 table follows
; each fine one at plain_offset. NTSC: the public table of the file's drivers. PAL: the same
; pitches at the PAL chip clock (7600489 Hz against 7670453), within 0.7 cents (1 at octave 0).
        .equ    plain_offset,   24
ntsc_fine:
        .word   644, 681, 722, 765, 810, 858, 910, 964, 1021, 1081, 1146, 1214
ntsc_plain:
        .word   644, 681, 722, 765, 810, 858, 910, 964, 1021, 1081, 1146, 1214
pal_fine:
        .word   1300 | 0x8000, 1375 | 0x8000, 1457 | 0x8000, 1544 | 0x8000, 1635 | 0x8000
        .word   1732 | 0x8000, 1837 | 0x8000, 1946 | 0x8000, 1030, 1091, 1157, 1225
pal_plain:
        .word   650, 687, 729, 772, 817, 866, 918, 973, 1030, 1091, 1157, 1225

; The next command word: D = bits 11..4 (delay code, octave, channel field), E = bits 3..0
; (the key); D = 0xFF at the end mark. A group of three bytes holds two words: byte 0 and the
; high nibble of byte 1, then byte 2 and the low nibble of byte 1.
next_word:
        ld      a, (second)
        or      a
        jr      nz, 1f
        call    song_byte
        ld      d, a
        cp      0xFF
        ret     z
        call    song_byte
        ld      (middle), a
        rrca
        rrca
        rrca
        rrca
        and     0x0F
        ld      e, a
        ld      a, 1
        ld      (second), a
        ret
1:      call    song_byte
        ld      d, a
        cp      0xFF
        ret     z
        ld      a, (middle)
        and     0x0F
        ld      e, a
        xor     a
        ld      (second), a
        ret

; The next byte of the song into A (far_byte: of the 3-byte reading position at IX);
; keeps the other registers.
song_byte:
        push    ix
        ld      ix, song_at
        call    far_byte
        pop     ix
        ret
far_byte:
        push    bc
        push    hl
        ld      l, (ix + 0)
        ld      h, (ix + 1)
        ld      c, (ix + 2)
        call    read_far
        inc     hl
        ld      (ix + 0), l
        ld      (ix + 1), h
        push    af
        ld      a, h
        or      l
        jr      nz, 1f
        inc     (ix + 2)                        ; past 64 KB
1:      pop     af
        pop     hl
        pop     bc
        ret

; The byte at the 68000's address C:HL into A, through the bank window; keeps the others.
read_far:
        push    de
        push    hl
        ld      a, h
        add     a, a                            ; carry: address bit 15
        ld      a, c
        rla                                     ; bank bits 7..0; carry: bank bit 8
        ld      e, a
        ld      a, 0
        rla
        ld      d, a
        ld      hl, (bank)
        or      a
        sbc     hl, de
        jr      z, 1f
        ld      (bank), de
        call    set_bank
1:      pop     hl
        push    hl
        ld      a, h
        or      0x80
        ld      h, a
        ld      a, (hl)
        pop     hl
        pop     de
        ret

; The bank register takes the nine bits of DE one at a time, bit 0 first.
set_bank:
        push    bc
        ld      hl, BANK
        ld      a, e
        ld      b, 8
1:      ld      (hl), a
        rrca
        djnz    1b
        ld      (hl), d
        pop     bc
        ret

; The song's reading position back to its first command word.
rewind:
        ld      hl, (music_at)
        ld      (song_at), hl
        ld      a, (music_at + 2)
        ld      (song_at + 2), a
        xor     a
        ld      (second), a
        ld      h, a
        ld      l, a
        ld      (step), hl
        ret

; Writes C to the register A + channel of the channel field B (0 1 2 on part I, 4 5 6 on
; part II). Changes A.
ym_channel:
        add     a, b
        bit     2, b
        jr      z, ym1
        sub     4
        jr      ym2

; Writes C to the register A of part I (ym1) or part II (ym2) once the chip is not busy.
; Keeps the others.
ym1:
        push    af
1:      ld      a, (YM_A1)
        rlca
        jr      c, 1b
        pop     af
        ld      (YM_A1), a
        ld      a, c
        ld      (YM_D1), a
        ret
ym2:
        push    af
1:      ld      a, (YM_A1)
        rlca
        jr      c, 1b
        pop     af
        ld      (YM_A2), a
        ld      a, c
        ld      (YM_D2), a
        ret

; Every FM channel keyed off.
keys_off:
        push    bc
        ld      hl, channel_fields
        ld      b, 6
1:      ld      c, (hl)
        ld      a, 0x28
        call    ym1
        inc     hl
        djnz    1b
        pop     bc
        ret

channel_fields:
        .byte   0, 1, 2, 4, 5, 6

; The chip at rest: LFO, timers and DAC off, every channel keyed off, the PSG silent.
chip_init:
        ld      c, 0
        ld      a, 0x22
        call    ym1
        ld      a, 0x27
        call    ym1
        ld      a, 0x2B
        call    ym1
        call    keys_off
psg_silent:
        ld      hl, PSG
        ld      (hl), 0x9F
        ld      (hl), 0xBF
        ld      (hl), 0xDF
        ld      (hl), 0xFF
        ret

; Commands: each queued slot once, in order; a slot whose command or argument is not valid is
; counted as refused and changes nothing.
commands:
        ld      a, (A_WRITE)
        and     QUEUE_MASK
        ld      b, a
        ld      a, (A_READ)
        and     QUEUE_MASK
        cp      b
        ret     z
        ld      c, a
        add     a, a
        add     a, a
        add     a, A_QUEUE & 0xFF
        ld      l, a
        ld      h, A_QUEUE >> 8
        ld      d, (hl)                         ; D: the command, E: its argument
        inc     hl
        ld      e, (hl)
        ld      a, c
        inc     a
        and     QUEUE_MASK
        ld      (A_READ), a
        ld      a, d
        cp      C_PLAY
        jp      z, play
        cp      C_STOP
        jp      z, stop
        cp      C_PAUSE
        jr      z, pause
        cp      C_RESUME
        jr      z, resume
        cp      C_FADE
        jr      z, fade
        cp      C_VOLUME
        jr      z, set_volume
        cp      C_EFFECT
        jp      z, effect
        cp      C_STOP_EFFECT
        jp      z, effect_stop
refuse:
        ld      hl, A_REFUSED
        inc     (hl)
        ret

pause:
        ld      a, (state)
        cp      1
        jr      nz, refuse
        ld      a, 2
        ld      (state), a
        ld      (A_STATE), a
        jp      volume_all                      ; silent while paused

resume:
        ld      a, (state)
        cp      2
        jr      nz, refuse
        ld      a, 1
        ld      (state), a
        ld      (A_STATE), a
        jp      volume_all

fade:
        ld      a, e
        or      a
        jr      z, refuse
        ld      (fade_speed), a
        ld      (fade_count), a
        ret

set_volume:
        ld      a, e
        cp      128
        jr      nc, refuse
        ld      (volume), a
        ld      (A_VOLUME), a
        xor     a
        ld      (fade_speed), a                 ; a new volume ends a fade
        ld      (fade_level), a
        jp      volume_all

; The fade: every fade_speed frames 0.75 dB quieter; silent, the song stops and the volume
; set before comes back for the next song.
fade_frame:
        ld      a, (fade_speed)
        or      a
        ret     z
        ld      hl, fade_count
        dec     (hl)
        ret     nz
        ld      (hl), a
        ld      hl, fade_level
        inc     (hl)
        ld      a, (hl)
        cp      127
        jp      c, volume_all
        call    stop
        xor     a
        ld      (fade_speed), a
        ld      (fade_level), a
        jp      volume_all

stop:
        xor     a
        ld      (state), a
        ld      (A_STATE), a
        call    keys_off
        jp      psg_silent

; Play song E: its patches into the six channels, then its events from the next tick on.
play:
        ld      a, (A_TABLE + 2)                ; C:HL the sound table
        ld      c, a
        ld      hl, (A_TABLE)
        call    read_far                        ; the number of songs
        cp      e
        jp      z, refuse
        jp      c, refuse
        push    de
        call    stop
        xor     a
        ld      (fade_speed), a
        ld      (fade_level), a
        pop     de
        ld      a, e
        ld      (A_SONG), a
        ld      a, (A_TABLE + 2)                ; C:HL: the entry of the song's address,
        ld      c, a                            ; 4 + 4 x song past the table
        ld      hl, (A_TABLE)
        ld      d, 0
        ex      de, hl
        add     hl, hl
        add     hl, hl
        inc     hl
        inc     hl
        inc     hl
        inc     hl
        add     hl, de
        jr      nc, 1f
        inc     c
1:      ld      a, l
        ld      (song_at), a
        ld      a, h
        ld      (song_at + 1), a
        ld      a, c
        ld      (song_at + 2), a
        call    song_byte                       ; the block's address, big-endian
        call    song_byte
        ld      c, a
        call    song_byte
        ld      h, a
        call    song_byte
        ld      l, a
        ld      a, c
        ld      (song_at + 2), a
        ld      (song_at), hl
        call    song_byte                       ; flags
        and     1
        ld      (loop), a
        call    song_byte
        ld      b, 40                           ; the title
1:      call    song_byte
        djnz    1b
        call    load_patches
        call    volume_all
        ld      hl, (song_at)                   ; the file: the header's T, then the words
        ld      a, (song_at + 2)
        ld      c, a
        ld      de, 5
        add     hl, de
        jr      nc, 2f
        inc     c
2:      ld      (music_at), hl
        ld      a, c
        ld      (music_at + 2), a
        call    song_byte
        call    song_byte
        call    song_byte                       ; T; 0 stands for 64
        or      a
        jr      nz, 3f
        ld      a, 64
3:      ld      (tempo), a
        call    rewind
        call    read_group
        xor     a
        ld      (A_STEP), a
        ld      (A_STEP + 1), a
        ld      h, a
        ld      l, a
        ld      (fraction), hl
        inc     hl
        ld      (wait), hl                      ; the first events on the next tick
        ld      a, 1
        ld      (state), a
        ld      (A_STATE), a
        ; A vertical blank during the loading is past: the first events wait for the next.
        ld      a, (frames)
        ld      (frames_done), a
        jp      interrupts_on

; The six patches from the song's reading position: each channel's 30 registers, and each
; channel's four total levels and algorithm kept for the volume.
load_patches:
        ld      ix, channel_fields
        ld      iy, levels
        ld      e, 6
1:      ld      b, (ix + 0)
        ld      d, 0x30
2:      call    song_byte
        ld      c, a
        ld      a, d
        and     0xF0
        cp      0x40
        jr      nz, 3f
        ld      (iy + 0), c                     ; a total level: kept
        inc     iy
3:      ld      a, d
        call    ym_channel
        ld      a, d
        add     a, 4
        ld      d, a
        cp      0xA0
        jr      nz, 2b
        call    song_byte
        ld      c, a
        and     7
        ld      (iy + 0), a                     ; the algorithm
        inc     iy
        ld      a, 0xB0
        call    ym_channel
        call    song_byte
        ld      c, a
        ld      a, 0xB4
        call    ym_channel
        inc     ix
        dec     e
        jr      nz, 1b
        ret

; The total levels of every channel's carriers: the patch's level made quieter by the volume
; and the fade (silent while paused).
volume_all:
        ld      a, (state)
        cp      2
        ld      a, 127
        jr      z, 1f
        ld      a, (volume)
        ld      c, a
        ld      a, 127
        sub     c
        ld      c, a
        ld      a, (fade_level)
        add     a, c
        cp      128
        jr      c, 1f
        ld      a, 127
1:      ld      (attenuation), a
        ld      ix, channel_fields
        ld      iy, levels
        ld      e, 6
2:      ld      b, (ix + 0)
        ld      a, (iy + 4)                     ; the carriers of the algorithm
        ld      hl, carriers
        add     a, l
        ld      l, a
        jr      nc, 3f
        inc     h
3:      ld      d, (hl)
        ld      h, 0x40                         ; H: the register, slots 1 3 2 4
4:      srl     d
        jr      nc, 5f
        ld      a, (attenuation)
        add     a, (iy + 0)
        cp      128
        jr      c, 6f
        ld      a, 127
6:      ld      c, a
        ld      a, h
        call    ym_channel
5:      inc     iy
        ld      a, h
        add     a, 4
        ld      h, a
        cp      0x50
        jr      nz, 4b
        inc     iy                              ; past the algorithm
        inc     ix
        dec     e
        jr      nz, 2b
        ret

; The carriers of each algorithm, one bit for each of the registers 0x40 0x44 0x48 0x4C
; (operators 1 3 2 4).
carriers:
        .byte   0x08, 0x08, 0x08, 0x08, 0x0C, 0x0E, 0x0E, 0x0F

; Effect E with the priority in the slot's third byte (L still points at its second): over a
; lower or equal priority it starts, under a higher one it is not played.
effect:
        inc     hl
        ld      d, (hl)                         ; D: the priority
        ld      a, (effect_on)
        or      a
        jr      z, 1f
        ld      a, (effect_priority)
        cp      d
        jr      z, 1f
        ret     nc
1:      ld      a, (A_TABLE + 2)
        ld      c, a
        ld      hl, (A_TABLE)
        call    read_far                        ; songs
        ld      b, a
        inc     hl
        call    read_far                        ; effects
        cp      e
        jp      z, refuse
        jp      c, refuse
        ld      a, b                            ; the entry: 4 + 4 x (songs + effect)
        add     a, e
        push    de
        ld      e, a
        ld      a, 0
        adc     a, 0
        ld      d, a
        ex      de, hl                          ; HL: songs + effect, DE: the table
        dec     de
        add     hl, hl
        add     hl, hl
        inc     hl
        inc     hl
        inc     hl
        inc     hl
        add     hl, de
        jr      nc, 2f
        inc     c
2:      ld      ix, effect_at
        ld      (ix + 0), l
        ld      (ix + 1), h
        ld      (ix + 2), c
        call    far_byte                        ; the block's address, big-endian
        call    far_byte
        ld      c, a
        call    far_byte
        ld      h, a
        call    far_byte
        ld      l, a
        ld      (ix + 0), l
        ld      (ix + 1), h
        ld      (ix + 2), c
        call    far_byte                        ; the kind
        cp      1
        jr      nz, 3f
        call    far_byte                        ; the channel
        cp      4
        jr      nc, 3f
        push    af
        call    effect_silent                   ; the effect before it ends here
        pop     af
        ld      (effect_channel), a
        call    far_byte
        ld      h, a
        call    far_byte
        ld      l, a
        ld      (effect_left), hl
        pop     de
        ld      a, d
        ld      (effect_priority), a
        ld      a, e
        ld      (A_EFFECT), a
        ld      a, 1
        ld      (effect_on), a
        ret
3:      pop     de
        jp      refuse

effect_stop:
        ld      a, (effect_on)
        or      a
        jp      z, refuse
; The effect's channel silent and given back; no effect plays.
effect_silent:
        ld      a, (effect_on)
        or      a
        ret     z
        xor     a
        ld      (effect_on), a
        dec     a
        ld      (A_EFFECT), a
        ld      a, (effect_channel)
        rrca
        rrca
        rrca
        or      0x9F                            ; 1cc1 1111: attenuation 15
        ld      (PSG), a
        ret

; One tick of the effect: its next tone and attenuation, or its end.
effect_tick:
        ld      a, (effect_on)
        or      a
        ret     z
        ld      hl, (effect_left)
        ld      a, h
        or      l
        jr      z, effect_silent
        dec     hl
        ld      (effect_left), hl
        ld      ix, effect_at
        call    far_byte
        ld      d, a
        call    far_byte
        ld      e, a                            ; DE: the tick's word
        ld      a, (effect_channel)
        rrca
        rrca
        rrca
        ld      b, a                            ; B: the channel in bits 6..5
        cp      0x60
        jr      nz, 1f
        ld      a, e                            ; noise: 1110 0frr
        and     7
        or      0xE0
        ld      (PSG), a
        jr      3f
1:      ld      a, d
        and     3
        ld      h, a
        ld      l, e                            ; HL: the divider
        or      l
        jr      z, 3f
        ld      a, (A_REGION)
        or      a
        call    nz, pal_divider
        ld      a, l                            ; 1cc0 dddd, then 00dd dddd
        and     0x0F
        or      b
        or      0x80
        ld      (PSG), a
        add     hl, hl
        add     hl, hl
        add     hl, hl
        add     hl, hl
        ld      a, h
        and     0x3F
        ld      (PSG), a
3:      ld      a, d                            ; 1cc1 aaaa
        rrca
        rrca
        rrca
        rrca
        and     0x0F
        or      b
        or      0x90
        ld      (PSG), a
        ret

; The divider HL for the same tone on a PAL console, whose PSG runs at 0.99088 of NTSC's
; clock: HL - HL x 37 / 4096 (to 0.05 cents).
pal_divider:
        push    bc
        push    de
        ld      d, h
        ld      e, l
        push    de
        add     hl, hl                          ; x 37 = x 32 + x 4 + x 1
        add     hl, hl
        push    hl
        add     hl, hl
        add     hl, hl
        add     hl, hl
        pop     bc
        add     hl, bc
        add     hl, de
        ld      bc, 2048                        ; rounded
        add     hl, bc
        ld      a, h                            ; / 4096
        rrca
        rrca
        rrca
        rrca
        and     0x0F
        ld      c, a
        ld      b, 0
        pop     hl
        or      a
        sbc     hl, bc
        pop     de
        pop     bc
        ret

variables:
frames:         .byte   0
frames_done:    .byte   0
idle:           .word   0
state:          .byte   0                       ; 0 stopped, 1 playing, 2 paused
loop:           .byte   0
tempo:          .byte   0
second:         .byte   0                       ; 1: the next word is the second of its group
middle:         .byte   0                       ; the middle byte of the group
wait:           .word   0                       ; ticks until the group's events
step:           .word   0                       ; the step of the next word read
group_count:    .byte   0                       ; the read-ahead events of one step
group_end:      .byte   0                       ; 1: the end mark follows them
group_step:     .word   0                       ; their step
group_wait:     .word   0                       ; the ticks from them to the next step
group_at:       .word   0
group:          .fill   GROUP_SIZE * 3, 1, 0
fraction:       .word   0
fraction_step:  .word   0
fnumbers:       .word   0
bank:           .word   0
song_at:        .byte   0, 0, 0                 ; the next byte to read, a 68000 address
music_at:       .byte   0, 0, 0                 ; the first command word of the song
volume:         .byte   0
fade_speed:     .byte   0
fade_count:     .byte   0
fade_level:     .byte   0
attenuation:    .byte   0
effect_on:      .byte   0
effect_priority: .byte  0
effect_channel: .byte   0
effect_left:    .word   0                       ; ticks still to play
effect_at:      .byte   0, 0, 0                 ; the next tick's bytes
levels:         .fill   30, 1, 0                ; each channel: 4 total levels, the algorithm
variables_end:
