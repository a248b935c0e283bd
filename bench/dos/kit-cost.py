#!/usr/bin/python3
"""The kit's timer handler as a 386 runs it: KITCOST.EXE (the real-mode build)
on an emulated processor (unicorn), with just enough DOS for the dialog and the
load, a Sound Blaster whose DSP answers at once and parallel ports at 378h and
278h (as the emulated PC has them). Every call of the timer vector is counted in instructions and in 386
clocks, from the clock table below (real mode, no wait states, the cache
hitting), plus PREFIX_CLOCKS for each prefix byte, as the -m16 code carries an
operand- or address-size prefix on most instructions.

Usage: kit-cost.py [--writes] KITCOST.EXE MODULE KEYS CALLS
With --writes, prints only every port write of the calls, "port value" in
hex a line, and counts nothing. Otherwise prints: calls, mean instructions and clocks a call, the longest call in
instructions and clocks, the median call (one that only plays) in
instructions and clocks, and the ports written with the bytes of the last
calls (a check that the device is fed)."""
import os
import struct
import sys

from capstone import CS_ARCH_X86, CS_MODE_16, Cs
from capstone.x86 import X86_OP_IMM, X86_OP_MEM, X86_OP_REG
from unicorn import UC_ARCH_X86, UC_HOOK_CODE, UC_HOOK_INSN, UC_HOOK_INTR, UC_MODE_16, Uc
from unicorn.x86_const import (UC_X86_INS_IN, UC_X86_INS_OUT, UC_X86_REG_AX, UC_X86_REG_BX,
                               UC_X86_REG_CS, UC_X86_REG_CX, UC_X86_REG_DS, UC_X86_REG_DX,
                               UC_X86_REG_EFLAGS, UC_X86_REG_ES, UC_X86_REG_IP, UC_X86_REG_SP,
                               UC_X86_REG_SS)

PREFIX_CLOCKS = int(os.environ.get("PREFIX_CLOCKS", "1"))
PSP = 0x1000
MEMORY_TOP = 0xA000
BIOS_SEGMENT, BIOS_IRET = 0xF000, 0xFF53
LPT1, LPT2 = 0x378, 0x278
CARRY, INTERRUPT, TRAP = 0x0001, 0x0200, 0x0100

# 386 clocks in real mode (Intel's 80386 tables): (register form, memory form)
# by the place of the memory operand; "+m" transfers add the next instruction's
# components, which the counter adds when it sees where execution went.
ALU = {"add", "adc", "sub", "sbb", "and", "or", "xor"}
SHIFT = {"shl", "sal", "shr", "sar", "rol", "ror"}
FIXED = {
    "lea": 2, "cbw": 3, "cwde": 3, "cwd": 2, "cdq": 2, "pushal": 18, "pushaw": 18, "popal": 24,
    "popaw": 24, "pushf": 4, "pushfd": 4, "popf": 5, "popfd": 5, "cli": 3, "sti": 3, "cld": 2,
    "std": 2, "clc": 2, "stc": 2, "cmc": 2, "lahf": 2, "sahf": 3, "nop": 3, "leave": 4,
    "iret": 22, "int": 37, "lds": 7, "les": 7, "lfs": 7, "lgs": 7, "lss": 7, "xlatb": 5,
    "stosb": 4, "stosw": 4, "stosd": 4, "lodsb": 5, "lodsw": 5, "lodsd": 5, "movsb": 7,
    "movsw": 7, "movsd": 7, "hlt": 5,
}
JCC = {"jo", "jno", "jb", "jae", "je", "jne", "jbe", "ja", "js", "jns", "jp", "jnp", "jl", "jge",
       "jle", "jg"}
MULTIPLY = {"mul": (14, 22, 38), "imul": (14, 22, 38)}  # the slowest early-out
DIVIDE = {"div": (14, 22, 38), "idiv": (19, 27, 43)}


def operand_places(insn):
    operands = insn.operands
    memory = [i for i, op in enumerate(operands) if op.type == X86_OP_MEM]
    return operands, (memory[0] if memory else None)


def clocks_of(insn):
    """Clocks as the instruction runs on, and what a transfer adds to them
    before the next instruction's m (None when it never transfers)."""
    name = insn.mnemonic.replace("rep ", "")
    operands, memory = operand_places(insn)
    reg_or_mem = (lambda r, m: m if memory is not None else r)
    width = max((op.size for op in operands), default=2)
    if name in FIXED:
        return FIXED[name], None
    if name in ALU:
        if memory is None:
            return 2, None
        return (7 if memory == 0 else 6), None
    if name == "cmp":
        return (2 if memory is None else 5 if memory == 0 else 6), None
    if name == "test":
        return reg_or_mem(2, 5), None
    if name in ("inc", "dec", "neg", "not"):
        return reg_or_mem(2, 6), None
    if name == "mov":
        first, second = operands[0], operands[1]
        if first.type == X86_OP_REG and insn.reg_name(first.reg) in ("ds", "es", "fs", "gs", "ss"):
            return reg_or_mem(2, 5), None
        return (4 if memory == 1 else 2), None
    if name in ("movzx", "movsx"):
        return reg_or_mem(3, 6), None
    if name in SHIFT or name in ("shld", "shrd"):
        return reg_or_mem(3, 7), None
    if name in ("rcl", "rcr"):
        return reg_or_mem(9, 10), None
    if name in MULTIPLY or name in DIVIDE:
        table = MULTIPLY.get(name) or DIVIDE[name]
        source = operands[-1] if name in DIVIDE or len(operands) == 1 else operands[1]
        size = {1: 0, 2: 1, 4: 2}[source.size if source.type != X86_OP_IMM else width]
        return table[size] + (3 if memory is not None else 0), None
    if name == "push":
        return reg_or_mem(2, 5), None
    if name == "pop":
        first = operands[0]
        if first.type == X86_OP_REG and insn.reg_name(first.reg) in ("ds", "es", "fs", "gs", "ss"):
            return 7, None
        return reg_or_mem(4, 5), None
    if name == "xchg":
        return reg_or_mem(3, 5), None
    if name.startswith("set"):
        return reg_or_mem(4, 5), None
    if name in ("in", "out"):
        by_dx = any(op.type == X86_OP_REG and insn.reg_name(op.reg) == "dx" for op in operands)
        return ((13 if by_dx else 12) if name == "in" else (11 if by_dx else 10)), None
    if name in JCC:  # 3 not taken, 7+m taken
        return 3, 4
    if name in ("jcxz", "jecxz"):  # 5 not taken, 9+m taken
        return 5, 4
    if name in ("loop", "loope", "loopne"):  # 11, +m taken
        return 11, 0
    opcode = insn.opcode[0]
    reg_field = (insn.modrm >> 3) & 7
    if opcode in (0xE9, 0xEB):
        return 0, 7
    if opcode == 0xEA:
        return 0, 12
    if opcode == 0xE8:
        return 0, 7
    if opcode == 0x9A:
        return 0, 17
    if opcode == 0xFF and reg_field in (2, 4):  # near call, near jump through r/m
        return 0, (7 if memory is None else 10)
    if opcode == 0xFF and reg_field == 3:  # far call through memory
        return 0, 22
    if opcode == 0xFF and reg_field == 5:  # far jump through memory
        return 0, 17
    if opcode in (0xC3, 0xC2):
        return 0, 10
    if opcode in (0xCB, 0xCA):
        return 0, 18
    return None, None


def components(insn):
    """The 386's 'm' of the instruction a transfer lands on: each byte of the
    encoding other than its displacement and immediate data, plus one for
    each of those."""
    count = insn.size - insn.disp_size - insn.imm_size
    return count + (1 if insn.disp_size else 0) + (1 if insn.imm_size else 0)


class Program:
    def __init__(self, exe, module, keys):
        self.uc = Uc(UC_ARCH_X86, UC_MODE_16)
        self.uc.mem_map(0, 0x110000)
        self.files = {}
        self.module = module
        self.keys = list(keys)
        self.console = bytearray()
        self.next_block = 0
        self.outs = []
        self.load(exe)
        self.disassembler = Cs(CS_ARCH_X86, CS_MODE_16)
        self.disassembler.detail = True
        self.decoded = {}
        self.calls = []
        self.in_call = None  # (return address, instructions, clocks)
        self.failure = None
        self.writes = None  # with --writes: what the calls wrote
        self.started = 0
        self.pending_transfer = None

    def load(self, exe):
        data = open(exe, "rb").read()
        (magic, last, pages, relocations, header, minimum, _, ss, sp, _, ip, cs,
         table) = struct.unpack_from("<13H", data)
        assert magic == 0x5A4D
        size = pages * 512 - (512 - last if last else 0) - header * 16
        image = data[header * 16:header * 16 + size]
        base = PSP + 0x10
        self.uc.mem_write(base * 16, image)
        for n in range(relocations):
            offset, segment = struct.unpack_from("<HH", data, table + 4 * n)
            at = (base + segment) * 16 + offset
            word = struct.unpack("<H", self.uc.mem_read(at, 2))[0]
            self.uc.mem_write(at, struct.pack("<H", (word + base) & 0xFFFF))
        self.next_block = base + (size + 15) // 16 + minimum + 1
        self.uc.mem_write(BIOS_SEGMENT * 16 + BIOS_IRET, b"\xCF")
        for vector in range(256):
            self.uc.mem_write(vector * 4, struct.pack("<HH", BIOS_IRET, BIOS_SEGMENT))
        self.uc.mem_write(0x408, struct.pack("<HH", LPT1, LPT2))
        for register, value in ((UC_X86_REG_DS, PSP), (UC_X86_REG_ES, PSP), (UC_X86_REG_SS, base + ss),
                                (UC_X86_REG_SP, sp), (UC_X86_REG_CS, base + cs), (UC_X86_REG_IP, ip)):
            self.uc.reg_write(register, value)
        self.entry = (base + cs) * 16 + ip

    # ---- the machine around the program
    def reg(self, register):
        return self.uc.reg_read(register)

    def finish_dos(self, ax=None, failed=False, **registers):
        flags = self.reg(UC_X86_REG_EFLAGS)
        self.uc.reg_write(UC_X86_REG_EFLAGS, flags | CARRY if failed else flags & ~CARRY)
        if ax is not None:
            self.uc.reg_write(UC_X86_REG_AX, ax & 0xFFFF)
        for register, value in registers.items():
            self.uc.reg_write(register, value & 0xFFFF)

    def far_string(self, segment, offset, end):
        text = bytearray()
        while True:
            byte = self.uc.mem_read(segment * 16 + offset + len(text), 1)[0]
            if byte == end:
                return bytes(text)
            text.append(byte)

    def dos(self):
        ax, bx, cx, dx = (self.reg(r) for r in (UC_X86_REG_AX, UC_X86_REG_BX, UC_X86_REG_CX, UC_X86_REG_DX))
        ds = self.reg(UC_X86_REG_DS)
        function = ax >> 8
        if function == 0x09:
            self.console += self.far_string(ds, dx, ord("$"))
            self.finish_dos()
        elif function == 0x08:
            if not self.keys:
                self.fail("the dialog asked for more keys")
                return
            self.finish_dos(ax=(ax & 0xFF00) | ord(self.keys.pop(0)))
        elif function == 0x48:
            if self.next_block + bx > MEMORY_TOP:
                self.finish_dos(ax=8, failed=True, **{str(UC_X86_REG_BX): 0})
                self.uc.reg_write(UC_X86_REG_BX, MEMORY_TOP - self.next_block)
            else:
                self.finish_dos(ax=self.next_block + 1)
                self.next_block += bx + 1
        elif function in (0x49, 0x4A, 0x3E):
            self.finish_dos()
        elif function == 0x3D:
            self.files[5] = [self.module, 0]
            self.finish_dos(ax=5)
        elif function == 0x3F:
            data, position = self.files[bx]
            chunk = data[position:position + cx]
            self.uc.mem_write(ds * 16 + dx, chunk)
            self.files[bx][1] = position + len(chunk)
            self.finish_dos(ax=len(chunk))
        elif function == 0x42:
            data, position = self.files[bx]
            distance = cx << 16 | dx
            origin = (0, position, len(data))[ax & 0xFF]
            self.files[bx][1] = origin + distance
            self.finish_dos(ax=self.files[bx][1], **{})
            self.uc.reg_write(UC_X86_REG_DX, self.files[bx][1] >> 16)
        elif function == 0x4C:
            self.fail(f"KITCOST.EXE ended with status {ax & 0xFF}")
        else:
            self.fail(f"no DOS function {function:02X}h here")

    # A hook cannot end the run by raising: it stops the processor instead.
    def fail(self, message):
        if self.failure is None:
            self.failure = message
        self.uc.emu_stop()

    def interrupt(self, uc, number, _):
        if number == 0x21:
            self.dos()
            return
        if number == 8 and self.writes is not None:
            if self.started == self.limit:
                uc.emu_stop()
                return
            self.started += 1
        # Any other INT goes through the vector as the processor takes it.
        ip, cs, flags = self.reg(UC_X86_REG_IP), self.reg(UC_X86_REG_CS), self.reg(UC_X86_REG_EFLAGS)
        ss, sp = self.reg(UC_X86_REG_SS), (self.reg(UC_X86_REG_SP) - 6) & 0xFFFF
        uc.mem_write(ss * 16 + sp, struct.pack("<HHH", ip, cs, flags & 0xFFFF))
        uc.reg_write(UC_X86_REG_SP, sp)
        uc.reg_write(UC_X86_REG_EFLAGS, flags & ~(INTERRUPT | TRAP))
        offset, segment = struct.unpack("<HH", uc.mem_read(number * 4, 4))
        uc.reg_write(UC_X86_REG_CS, segment)
        uc.reg_write(UC_X86_REG_IP, offset)
        if number == 8:
            self.in_call = [cs * 16 + ip, 1, FIXED["int"]]
            self.pending_transfer = None

    def port_in(self, uc, port, size, _):
        blaster = 0x210 <= port < 0x280
        if blaster and port & 0xF == 0xE:  # DSP read status: a byte waits (the reset's answer)
            return 0x80
        if blaster and port & 0xF == 0xA:  # DSP read data
            return 0xAA
        if port in (LPT1 + 2, LPT2 + 2):  # a parallel port's control lines after power-on
            return 0x0C
        return 0x00  # DSP write status ready, mixer, port 61h

    def port_out(self, uc, port, size, value, _):
        if self.writes is not None:
            if self.started:
                self.writes.append(f"{port:X} {value & 0xFF:02X}")
        elif self.in_call is not None and len(self.calls) >= self.limit - 8:
            self.outs.append((port, value & 0xFF))

    def step(self, uc, address, size, _):
        call = self.in_call
        if call is None:
            return
        if address == call[0]:
            self.calls.append((call[1], call[2]))
            self.in_call = None
            if len(self.calls) >= self.limit:
                uc.emu_stop()
            return
        cost = self.decoded.get(address)
        if cost is None:
            insn = next(self.disassembler.disasm(bytes(uc.mem_read(address, 16)), address))
            clocks, transfer = clocks_of(insn)
            if clocks is None:
                self.fail(f"no 386 clocks for '{insn.mnemonic} {insn.op_str}'")
                return
            prefixes = sum(1 for byte in insn.prefix if byte)
            cost = (clocks + PREFIX_CLOCKS * prefixes, transfer, components(insn), address + insn.size)
            self.decoded[address] = cost
        if self.pending_transfer is not None:
            landed, fallthrough = self.pending_transfer
            if landed is not None and address != fallthrough:
                call[2] += landed + cost[2]
            self.pending_transfer = None
        call[1] += 1
        call[2] += cost[0]
        if cost[1] is not None:
            self.pending_transfer = (cost[1], cost[3])

    def run(self, calls):
        self.limit = calls
        self.uc.hook_add(UC_HOOK_INTR, self.interrupt)
        self.uc.hook_add(UC_HOOK_INSN, self.port_in, None, 1, 0, UC_X86_INS_IN)
        self.uc.hook_add(UC_HOOK_INSN, self.port_out, None, 1, 0, UC_X86_INS_OUT)
        if self.writes is None:
            self.uc.hook_add(UC_HOOK_CODE, self.step)
        self.uc.emu_start(self.entry, 0x200000)
        if self.failure is not None:
            raise SystemExit(f"kit-cost: {self.failure}\n" + self.console.decode("cp437"))


def main():
    arguments = sys.argv[1:]
    only_writes = arguments[0] == "--writes"
    exe, module, keys, calls = arguments[only_writes:][:3] + [int(arguments[only_writes + 3])]
    program = Program(exe, open(module, "rb").read(), keys)
    if only_writes:
        program.writes = []
        program.run(calls)
        print("\n".join(program.writes))
        return
    program.run(calls)
    made = program.calls
    if len(made) < calls:
        raise SystemExit(f"kit-cost: only {len(made)} calls\n" + program.console.decode("cp437"))
    instructions = sum(c[0] for c in made) / len(made)
    clocks = sum(c[1] for c in made) / len(made)
    longest = max(made, key=lambda c: c[1])
    most = max(made, key=lambda c: c[0])
    median = sorted(made, key=lambda c: c[1])[len(made) // 2]
    print(len(made), f"{instructions:.1f}", f"{clocks:.1f}", most[0], longest[1], median[0], median[1])
    print(" ".join(f"{port:X}:{value:02X}" for port, value in program.outs))


main()
