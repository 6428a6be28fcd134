#!/usr/bin/env python3
"""Checks that the web build cannot lose a wait: every function of the wasm
that can be on the stack while the game waits is instrumented by Asyncify.

A wait is a call of one of Asyncify's pausing imports (emscripten_sleep and
the like). What can be on the stack then is every function that can reach
one: through direct calls, through indirect calls (virtual functions,
std::function, function pointers) of a matching type to any function in the
table, and through exceptions' invoke_* imports, which call back into the
table. Names play no part; the symbol map only names the findings.

    check_waits.py WASM SYMBOL_MAP

Exit status 1 when a function that can wait is not instrumented (each named on
a line of its own), 2 on an input it cannot read or check, saying which and
why.
"""
import re
import subprocess
import sys

# emscripten's own pausing imports (its DEFAULT_ASYNCIFY_IMPORTS).
PAUSING_IMPORTS = {
    'emscripten_sleep', 'emscripten_wget', 'emscripten_wget_data', 'emscripten_idb_load',
    'emscripten_idb_store', 'emscripten_idb_delete', 'emscripten_idb_exists',
    'emscripten_idb_load_blob', 'emscripten_idb_store_blob', 'SDL_Delay',
    'emscripten_scan_registers', 'emscripten_lazy_load_code', 'emscripten_fiber_swap',
    '__wasi_fd_sync', 'fd_sync', '_emval_await', '_dlopen_js',
}
ASYNCIFY_RUNTIME = {'asyncify_start_unwind', 'asyncify_stop_unwind', 'asyncify_start_rewind',
                    'asyncify_stop_rewind', 'asyncify_get_state'}
LETTERS = {'i32': 'i', 'i64': 'j', 'f32': 'f', 'f64': 'd'}


def unescape(name):
    """The symbol map writes bytes beyond a plain name as \\XX."""
    raw = re.sub(rb'\\([0-9a-fA-F]{2})', lambda m: bytes([int(m.group(1), 16)]),
                 name.encode('utf-8'))
    return raw.decode('utf-8', 'replace')


def signature(text):
    """'(param i32 i32) (result i32)' as 'ii=>i'."""
    params = ''.join(LETTERS[t] for group in re.findall(r'\(param((?: \$\S+)? [^)]*)\)', text)
                     for t in group.split() if t in LETTERS)
    results = ''.join(LETTERS[t] for group in re.findall(r'\(result ([^)]*)\)', text)
                      for t in group.split() if t in LETTERS)
    return params + '=>' + results


class Unreadable(Exception):
    """An input the check cannot read: the message says which and why."""


def disassemble(wasm):
    try:
        run = subprocess.run(['wasm-dis', wasm], capture_output=True, text=True)
    except OSError as error:
        raise Unreadable(f'cannot run wasm-dis on {wasm}: {error}') from error
    if run.returncode != 0:
        said = run.stderr.strip().splitlines()
        raise Unreadable(f'wasm-dis cannot read {wasm} (status {run.returncode})'
                         + (f': {said[-1]}' if said else ''))
    return run.stdout


def check(wasm, symbol_map):
    names = {}
    with open(symbol_map, encoding='utf-8') as lines:
        for line in lines:
            index, _, name = line.rstrip('\n').partition(':')
            if index.isdigit():
                names[int(index)] = unescape(name)
    text = disassemble(wasm)

    types = {}  # type name -> signature
    imports = []  # (wasm-dis name, signature) in index order
    bodies = {}  # function index -> (signature, body lines)
    table = {}  # table index -> wasm-dis name of the function there
    current = None
    for line in text.split('\n'):
        if line.startswith(' (type '):
            match = re.match(r' \(type (\$\S+) \(func(.*)\)\)$', line)
            if match:
                types[match.group(1)] = signature(match.group(2))
        elif line.startswith(' (import ') and '(func ' in line:
            match = re.search(r'\(func (\$\S+)(.*)\)\)$', line)
            imports.append((match.group(1), signature(match.group(2))))
        elif line.startswith(' (elem '):
            offset = re.match(r' \(elem (?:\(table \$\S+\) )?\(i32\.const (\d+)\)(.*)$', line)
            if not offset:
                raise Unreadable(f'{wasm}: a table segment it cannot read: {line[:80]}')
            entries = re.findall(r'\$(?:fimport\$)?\d+', offset.group(2))
            for position, entry in enumerate(entries):
                table[int(offset.group(1)) + position] = entry
        elif line.startswith(' (func '):
            match = re.match(r' \(func \$(\d+)(.*)$', line)
            current = int(match.group(1))
            bodies[current] = (signature(match.group(2)), [])
        elif current is not None and line.startswith('  '):
            bodies[current][1].append(line)
        else:
            current = None
    if not bodies or not names:
        raise Unreadable(f'no functions read from {wasm} and {symbol_map}')

    # wasm-dis numbers the imports apart; the symbol map counts them first.
    count = len(imports)
    import_index = {name: i for i, (name, _) in enumerate(imports)}

    def name_of(function):
        return names.get(function, f'function {function}')

    def callee(token):
        if token.startswith('$fimport$'):
            return import_index[token]
        return int(token[1:]) + count

    functions = {index + count: body for index, body in bodies.items()}
    table_function = {position: callee(entry) for position, entry in table.items()}
    table_by_type = {}
    for function in table_function.values():
        sig = functions[function][0] if function in functions else imports[function][1]
        table_by_type.setdefault(sig, set()).add(function)

    pausing = {i for i, _ in enumerate(imports)
               if name_of(i) in PAUSING_IMPORTS or name_of(i).startswith('__asyncjs__')}
    if not pausing:
        raise Unreadable(f'{wasm} imports nothing that pauses: no wait to check')

    # Who may call whom, indirect calls by type.
    calls = {}
    for function, (_, lines) in functions.items():
        targets = set()
        for number, line in enumerate(lines):
            for token in re.findall(r'\((?:return_)?call (\$[^\s)]+)', line):
                target = callee(token)
                targets.add(target)
                name = name_of(target)
                if target < count and name.startswith('invoke_'):
                    # invoke_SIG(index, ...) calls the table's function at index, of
                    # SIG, through JavaScript: that one when the index is a constant,
                    # else any of that type.
                    constant = None
                    if number + 1 < len(lines):
                        constant = re.match(r'\s*\(i32\.const (\d+)\)$', lines[number + 1])
                    if constant and int(constant.group(1)) in table_function:
                        targets.add(table_function[int(constant.group(1))])
                        continue
                    sig = imports[target][1]
                    params, _, results = sig.partition('=>')
                    targets |= table_by_type.get(params[1:] + '=>' + results, set())
            for type_name in re.findall(r'\(call_indirect (?:\$\S+ )?\(type (\$\S+)\)', line):
                targets |= table_by_type.get(types[type_name], set())
        calls[function] = targets

    callers = {}
    for function, targets in calls.items():
        for target in targets:
            callers.setdefault(target, set()).add(function)
    may_wait = set()
    todo = list(pausing)
    while todo:
        function = todo.pop()
        for caller in callers.get(function, ()):
            if caller not in may_wait:
                may_wait.add(caller)
                todo.append(caller)
    may_wait = {f for f in may_wait if name_of(f) not in ASYNCIFY_RUNTIME}

    # Instrumented code reads Asyncify's state, which asyncify_start_unwind sets.
    state = None
    for function, (_, lines) in functions.items():
        if name_of(function) == 'asyncify_start_unwind':
            found = re.search(r'\(global\.set (\$\S+)', '\n'.join(lines))
            state = found and found.group(1)
    if not state:
        raise Unreadable(f'{wasm} has no Asyncify (no asyncify_start_unwind)')
    uses_state = re.compile(r'\(global\.(?:get|set) ' + re.escape(state) + r'\)')
    missed = sorted(name_of(f) for f in may_wait
                    if not any(uses_state.search(line) for line in functions[f][1]))

    print(f'check_waits: {len(may_wait)} of {len(functions)} functions can be on the stack '
          f'during a wait; {len(may_wait) - len(missed)} of them are instrumented')
    for name in missed:
        print(f'check_waits: not instrumented, yet it can wait: {name}')
    return 1 if missed else 0


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().split('\n\n')[2].strip(), file=sys.stderr)
        return 2
    wasm, symbol_map = argv[1], argv[2]
    try:
        return check(wasm, symbol_map)
    except Unreadable as error:
        print(f'check_waits: {error}', file=sys.stderr)
    except (OSError, UnicodeDecodeError) as error:
        print(f'check_waits: cannot read {wasm} and {symbol_map}: {error}', file=sys.stderr)
    except Exception as error:  # a wasm of a shape it does not know
        print(f'check_waits: cannot check {wasm} with {symbol_map}: '
              f'{type(error).__name__}: {error}', file=sys.stderr)
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
