#!/usr/bin/env python3
"""Types a command into an interactive bash on a pseudo-terminal of its own and, once its standard
input ends, closes the terminal's side, as closing a terminal window does: bash and the kernel then
send the command's job their hang-ups.
Usage: closed_terminal.py <command>"""
import os
import pty
import sys

pid, terminal = pty.fork()
if pid == 0:
    os.execvp("bash", ["bash", "--norc", "--noprofile", "-i"])
os.write(terminal, (sys.argv[1] + "\n").encode())
sys.stdin.read()
os.close(terminal)
os.waitpid(pid, 0)
