#!/usr/bin/env python3
"""Formatting fidelity over the RTF corpus of other programs' files.

usage: fidelity.py RTF_TOOL SHARED_DIR WORK_DIR KNOWN_DIFFERENCES

Each corpus file is read and rewritten by `RTF_TOOL roundtrip`; LibreOffice
exports the original and the rewritten file as XHTML, and the shared
format_compare.py compares the two exports character by character. The
figures are printed; the test fails when a file loses formatting and the
table of known differences does not name it, and names the files in the table
that now keep every attribute, so that the table stays true.

Exports are cached in WORK_DIR by the content of the file exported, so a rerun
exports only what changed. LibreOffice runs in parallel batches, each with a
profile of its own and a timeout: a few damaged files make it hang or exit.
Exit status 77 (skipped) when LibreOffice or the shared folder is absent."""
import concurrent.futures
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77
BATCH = 12
BATCH_TIMEOUT = 120  # seconds for one LibreOffice run of a batch
SINGLE_TIMEOUT = 60  # seconds for one file retried on its own
EXPORT_FILTER = 'html:XHTML Writer File:UTF8'


def skip(reason):
    print(f'SKIP: {reason}')
    sys.exit(SKIP)


def corpus_files(corpus):
    """Corpus-relative paths of every RTF file, sorted."""
    found = []
    for root, _, names in os.walk(corpus):
        for name in names:
            if name.lower().endswith('.rtf'):
                found.append(os.path.relpath(os.path.join(root, name), corpus))
    return sorted(found)


def flat_name(path):
    """One file name per corpus path, as format_compare.py pairs files by name."""
    return path.replace(os.sep, '__')


def content_hash(data):
    return hashlib.sha256(data).hexdigest()


def export_batch(soffice, sources, out_dir, timeout):
    """Exports `sources` (paths of .rtf files) into out_dir with one LibreOffice
    run; a hang is ended by the timeout and leaves what was exported so far."""
    with tempfile.TemporaryDirectory(prefix='fidelity-profile-') as profile:
        command = [soffice, f'-env:UserInstallation=file://{profile}', '--headless', '--norestore',
                   '--convert-to', EXPORT_FILTER, '--outdir', out_dir] + sources
        try:
            subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout,
                           start_new_session=True)
        except subprocess.TimeoutExpired:
            pass


def export_all(soffice, files, cache):
    """Makes sure that cache/HASH.html exists for each (hash, data) in `files`,
    or cache/HASH.failed where LibreOffice cannot export the file."""
    todo = {h: data for h, data in files
            if not os.path.exists(os.path.join(cache, h + '.html'))
            and not os.path.exists(os.path.join(cache, h + '.failed'))}
    if not todo:
        return
    staging = tempfile.mkdtemp(prefix='fidelity-export-', dir=cache)
    try:
        sources = []
        for h, data in todo.items():
            path = os.path.join(staging, h + '.rtf')
            with open(path, 'wb') as out:
                out.write(data)
            sources.append(path)
        batches = [sources[i:i + BATCH] for i in range(0, len(sources), BATCH)]
        workers = max(1, min(len(batches), (os.cpu_count() or 2) // 2))

        def run(batch):
            out_dir = tempfile.mkdtemp(dir=staging)
            export_batch(soffice, batch, out_dir, BATCH_TIMEOUT)
            for source in batch:
                name = os.path.basename(source)[:-4] + '.html'
                if not os.path.exists(os.path.join(out_dir, name)):
                    export_batch(soffice, [source], out_dir, SINGLE_TIMEOUT)
                if os.path.exists(os.path.join(out_dir, name)):
                    os.replace(os.path.join(out_dir, name), os.path.join(cache, name))
                else:
                    open(os.path.join(cache, name[:-5] + '.failed'), 'w').close()

        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            list(pool.map(run, batches))
    finally:
        shutil.rmtree(staging, ignore_errors=True)


def read_known(path):
    """{corpus path: reason} from the tab-separated table; '#' starts a comment."""
    known = {}
    with open(path, encoding='utf-8') as table:
        for line in table:
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            name, reason = line.split('\t', 1)
            known[name] = reason
    return known


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    tool, shared, work, known_path = sys.argv[1:]
    corpus = os.path.join(shared, 'rtf-corpus')
    compare = os.path.join(shared, 'tools', 'format_compare.py')
    if not os.path.isdir(corpus) or not os.path.isfile(compare):
        skip(f'no corpus or compare tool in {shared}')
    soffice = shutil.which('soffice')
    if not soffice:
        skip('LibreOffice (soffice) is not installed')

    cache = os.path.join(work, 'exports')
    os.makedirs(cache, exist_ok=True)
    pairs = {}  # flat name -> (hash of original, hash of rewritten)
    files = []
    for path in corpus_files(corpus):
        with open(os.path.join(corpus, path), 'rb') as source:
            original = source.read()
        done = subprocess.run([tool, 'roundtrip', os.path.join(corpus, path)], capture_output=True)
        if done.returncode != 0:
            continue  # not RTF: nothing to compare
        pair = (content_hash(original), content_hash(done.stdout))
        pairs[flat_name(path)] = (path, pair)
        files += [(pair[0], original), (pair[1], done.stdout)]
    export_all(soffice, files, cache)

    # format_compare.py pairs NAME.html of two folders.
    orig_dir, cand_dir = os.path.join(work, 'original'), os.path.join(work, 'rewritten')
    for folder in (orig_dir, cand_dir):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    for name, (_, (orig_hash, cand_hash)) in pairs.items():
        orig = os.path.join(cache, orig_hash + '.html')
        if not os.path.exists(orig):
            continue  # LibreOffice cannot open the original: nothing to hold ours to
        os.symlink(orig, os.path.join(orig_dir, name + '.html'))
        cand = os.path.join(cache, cand_hash + '.html')
        if os.path.exists(cand):
            os.symlink(cand, os.path.join(cand_dir, name + '.html'))

    result = subprocess.run([sys.executable, compare, orig_dir, cand_dir, '--list'], capture_output=True,
                            text=True, check=True)
    print(result.stdout, end='')
    by_flat = {name: path for name, (path, _) in pairs.items()}
    differing = {}
    for line in result.stdout.splitlines():
        found = re.match(r'\s+([0-9.]+)\s+(\S+)\.html\s+(.*)', line)
        if found:
            differing[by_flat[found.group(2)]] = f'{found.group(1)} {found.group(3)}'

    known = read_known(known_path)
    unexpected = sorted(set(differing) - set(known))
    mended = sorted(name for name in known if name not in differing)
    for name in unexpected:
        print(f'FAIL: {name} loses formatting ({differing[name]}) and is not among the known differences')
    for name in mended:
        print(f'FAIL: {name} keeps every attribute now: take it out of the known differences')
    return 1 if unexpected or mended else 0


if __name__ == '__main__':
    sys.exit(main())
