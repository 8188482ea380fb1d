#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Seeds are small, valid inputs that lead each fuzzer deep into its reader: the sample
tables and scripts of content/, settings files with correct hashes, zip archives, form
bodies, and reply envelopes encrypted with the key the reply fuzzers use. Run it again
after the content changes:  python3 fuzz/tools/make_corpus.py
The login reply seeds of route_fuzz take the "ret" of a login reply from a file named as the
first argument (the stand-in sandbox's reply, e.g. from the record of an end-to-end run);
without it the seeds already in fuzz/corpus/route_fuzz/login* are kept.
"""
import io
import pathlib
import shutil
import subprocess
import sys
import zipfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
CONTENT = ROOT / "content"
CORPUS = ROOT / "fuzz" / "corpus"
FUZZ_KEY = b"fuzzKeyFixture16"
FUZZ_IV = b"0123456789012345"

# The 62 tables in load order (the order of CsvManager's list).
LOAD_ORDER_FILE = ROOT / "src" / "data" / "CsvManager.cpp"


def load_order():
    text = LOAD_ORDER_FILE.read_text(encoding="utf-8")
    start = text.index("kLoadOrder")
    block = text[start:text.index("};", start)]
    return [part.split('"')[1] for part in block.split(",") if '"' in part]


def encrypt(plain: bytes) -> bytes:
    out = subprocess.run(["openssl", "enc", "-aes-128-cbc", "-K", FUZZ_KEY.hex(), "-iv", FUZZ_IV.hex()],
                         input=plain, capture_output=True, check=True)
    return out.stdout.hex().encode()


def fnv1a(data: bytes) -> int:
    h = 2166136261
    for b in data:
        h ^= b
        h = (h * 16777619) & 0xFFFFFFFF
    return h


def settings_line(kind: str, key: str, value: bytes) -> bytes:
    k = key.encode()
    body = str(len(k)).encode() + b":" + k + b" " + str(len(value)).encode() + b":" + value
    return kind.encode() + b" " + b"%08x" % fnv1a(body) + b" " + body + b"\n"


def write(target: str, name: str, data: bytes):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(data)


def zip_bytes(entries, compress=zipfile.ZIP_DEFLATED) -> bytes:
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w", compress) as archive:
        for name, data in entries:
            archive.writestr(name, data)
    return buffer.getvalue()


def main():
    keep = {}
    if CORPUS.exists():
        keep = {p.name: p.read_bytes() for p in (CORPUS / "route_fuzz").glob("login*")}
        shutil.rmtree(CORPUS)
    tables = {p.stem: p.read_bytes() for p in (CONTENT / "tables").glob("*.txt")}
    order = load_order()

    # json_fuzz: the JSON fixtures.
    for p in (ROOT / "tests" / "fixtures" / "json-corpus").glob("*.json"):
        write("json_fuzz", p.name, p.read_bytes())

    # reply_fuzz: byte 0 even = a wire body, odd = an envelope to encrypt.
    envelopes = [b'{"ret":{}}', b'{"err":{"type":3}}', b'{"ret":{"gold":10},"global":{"gold":120,"freeRuby":5}}']
    for i, env in enumerate(envelopes):
        write("reply_fuzz", f"wire{i}", b"\x00" + encrypt(env))
        write("reply_fuzz", f"plain{i}", b"\x01" + env)

    # settings_fuzz: files with every entry kind.
    settings = b"SETTINGS 1\n" + settings_line("s", "GuestLoginID", b"guest-0001") + \
        settings_line("i", "Provision", b"1") + settings_line("f", "bgmSound", b"3f800000") + \
        settings_line("s", "NickName", "린".encode())
    write("settings_fuzz", "full", settings)
    write("settings_fuzz", "empty", b"SETTINGS 1\n")

    # table_fuzz: the reader's own fixtures and a few long sample tables.
    for p in (ROOT / "tests" / "fixtures" / "table-corpus").glob("*.txt"):
        write("table_fuzz", p.name, p.read_bytes())
    for name in ("maps", "monsters", "items", "map_stages", "missions"):
        write("table_fuzz", name, tables[name])

    # tables_fuzz: byte 0 picks the table in load order, the rest replaces it.
    for index, name in enumerate(order):
        if name in tables:
            write("tables_fuzz", name, bytes([index]) + tables[name])

    # archive_fuzz: archives of sample tables, stored and deflated, and a hostile name.
    sample = [(f"{n}.txt", tables[n]) for n in ("global", "maps", "map_themas")]
    write("archive_fuzz", "deflated.zip", zip_bytes(sample))
    write("archive_fuzz", "stored.zip", zip_bytes(sample, zipfile.ZIP_STORED))
    write("archive_fuzz", "hostile.zip", zip_bytes([("../up.txt", b"x"), ("/abs.txt", b"y"), ("dir/ok.txt", b"z"),
                                                    ("bad.txt", b"\xff\xfe")]))

    # config_fuzz: the development configuration and a few odd lines.
    write("config_fuzz", "dev.ini", (CONTENT / "config" / "dev.ini").read_bytes())
    write("config_fuzz", "odd.ini", "\ufeffserver = x\n# note\n  aes_key =  k#ey \nempty =\n".encode())

    # script_fuzz: the sample scripts.
    for p in (CONTENT / "scripts").glob("*.txt"):
        write("script_fuzz", p.name, p.read_bytes())

    # form_fuzz: form bodies as the client sends them, and broken escapes.
    write("form_fuzz", "play", b"p=" + encrypt(b"{}") + b"&sessId=S-1%20%262")
    write("form_fuzz", "odd", b"a&&=b&%zz=%4&+=%41%")

    # route_fuzz: byte 0 picks the route, the rest is the envelope.
    routes = 80
    for i in range(routes):
        write("route_fuzz", f"route{i:02d}", bytes([i]) + b'{"ret":{},"global":{"gold":100,"freeRuby":3}}')
    if len(sys.argv) > 1:
        login = pathlib.Path(sys.argv[1]).read_bytes().strip()
        for i in range(4):
            write("route_fuzz", f"login{i}", bytes([i]) + b'{"ret":' + login + b"}")
    else:
        for name, data in keep.items():
            write("route_fuzz", name, data)


if __name__ == "__main__":
    main()
