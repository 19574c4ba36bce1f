#!/usr/bin/env node
// Turns the PGN list of the npm package @canboat/pgns (canboat.json) into a C++ source that
// holds the catalog as constant tables, so the program parses no JSON when it runs.
//
//   node scripts/gen_pgn_catalog.js CANBOAT_JSON OUTPUT_CPP
//
// Entries marked "Fallback" describe whole ranges of numbers, not one PGN, and are left out.
// Several entries for one number (manufacturers' proprietary variants) become one PGN with
// every name: its framing when they agree, its length when they agree (otherwise the smallest
// length, marked variable) and its interval when they agree. The field layouts keep every
// variant apart: one layout per entry, the variants of a number numbered in the package's order.
// Names, ids and units go into one text pool and are referred to by offset, so the tables hold
// no pointers and cost the program nothing until a layout is read.
'use strict';
const fs = require('fs');
const path = require('path');

function fail(message) {
  process.stderr.write(`gen_pgn_catalog: ${message}\n`);
  process.exit(1);
}

if (process.argv.length !== 4) fail('usage: gen_pgn_catalog.js CANBOAT_JSON OUTPUT_CPP');
const [input, output] = process.argv.slice(2);

let data;
try {
  data = JSON.parse(fs.readFileSync(input, 'utf8'));
} catch (e) {
  fail(`cannot read ${input}: ${e.message} (run scripts/setup-deps.sh to install it)`);
}
let pkgVersion = 'unknown';
try {
  pkgVersion = JSON.parse(fs.readFileSync(path.join(path.dirname(input), 'package.json'), 'utf8')).version;
} catch (e) {
  // The version only goes into a comment and the source line of the catalog.
}
if (!data || !Array.isArray(data.PGNs)) fail(`${input} has no "PGNs" list`);

const framingOf = { Single: 'Single', Fast: 'FastPacket', ISO: 'IsoTransport', Mixed: 'Mixed' };
const isCount = (v) => Number.isInteger(v) && v >= 0 && v <= 65535;

const byNumber = new Map();
for (const p of data.PGNs) {
  if (p.Fallback === true) continue;
  const where = `PGN entry ${JSON.stringify(p.Id || p.PGN)}`;
  if (!Number.isInteger(p.PGN) || p.PGN < 0 || p.PGN > 0x1ffff) fail(`${where}: bad number ${p.PGN}`);
  if (!(p.Type in framingOf)) fail(`${where}: unknown type ${JSON.stringify(p.Type)}`);
  if (typeof p.Description !== 'string' || p.Description === '') fail(`${where}: no description`);
  let length;
  let variable;
  if (p.Length !== undefined) {
    if (!isCount(p.Length)) fail(`${where}: bad Length ${p.Length}`);
    length = p.Length;
    variable = false;
  } else if (p.MinLength !== undefined) {
    if (!isCount(p.MinLength)) fail(`${where}: bad MinLength ${p.MinLength}`);
    length = p.MinLength;
    variable = true;
  } else {
    fail(`${where}: neither Length nor MinLength`);
  }
  let interval = 0;
  if (p.TransmissionInterval !== undefined) {
    if (!Number.isInteger(p.TransmissionInterval) || p.TransmissionInterval < 0 ||
        p.TransmissionInterval > 0xffffffff)
      fail(`${where}: bad TransmissionInterval ${p.TransmissionInterval}`);
    interval = p.TransmissionInterval;
  }
  const variant = {
    name: p.Description,
    framing: framingOf[p.Type],
    length,
    variable,
    interval,
    irregular: p.TransmissionIrregular === true,
  };
  if (!byNumber.has(p.PGN)) byNumber.set(p.PGN, []);
  byNumber.get(p.PGN).push(variant);
}

function merge(number, variants) {
  const names = [];
  for (const v of variants) if (!names.includes(v.name)) names.push(v.name);
  const same = (key) => variants.every((v) => v[key] === variants[0][key]);
  const fixed = variants.every((v) => !v.variable) && same('length');
  return {
    number,
    names,
    framing: same('framing') ? variants[0].framing : 'Mixed',
    length: Math.min(...variants.map((v) => v.length)),
    variable: !fixed,
    interval: same('interval') ? variants[0].interval : 0,
    irregular: variants.every((v) => v.irregular),
  };
}

const entries = [...byNumber.keys()].sort((a, b) => a - b).map((n) => merge(n, byNumber.get(n)));
if (entries.length === 0) fail(`${input} lists no PGN`);

// A C string literal: printable ASCII as is, everything else as octal escapes of its UTF-8 bytes.
function cString(s) {
  let out = '"';
  for (const byte of Buffer.from(s, 'utf8')) {
    const c = String.fromCharCode(byte);
    if (c === '"' || c === '\\') out += '\\' + c;
    else if (byte >= 0x20 && byte < 0x7f) out += c;
    else out += '\\' + byte.toString(8).padStart(3, '0');
  }
  return out + '"';
}

// The field layouts: a text pool (offset 0 is the empty text), the fields of every variant in
// order, the variants sorted by number, and the lookup tables (value or bit -> name).
function emitFieldLayouts(out) {
  const pool = new Map([['', 0]]);
  const poolLines = [];
  let poolSize = 1;
  const text = (s) => {
    if (s === undefined || s === null) return 0;
    s = String(s);
    if (pool.has(s)) return pool.get(s);
    const at = poolSize;
    pool.set(s, at);
    poolSize += Buffer.byteLength(s, 'utf8') + 1;
    poolLines.push(`    ${cString(s).slice(0, -1)}\\000"`);
    return at;
  };
  const typeNames = [
    'NUMBER', 'FLOAT', 'DECIMAL', 'LOOKUP', 'INDIRECT_LOOKUP', 'BITLOOKUP', 'DYNAMIC_FIELD_KEY',
    'DYNAMIC_FIELD_LENGTH', 'DYNAMIC_FIELD_VALUE', 'TIME', 'DURATION', 'DATE', 'PGN', 'ISO_NAME',
    'STRING_FIX', 'STRING_LZ', 'STRING_LAU', 'BINARY', 'RESERVED', 'SPARE', 'MMSI', 'VARIABLE',
    'FIELD_INDEX',
  ];
  const real = (x) => {
    const t = String(x);
    return /[.eE]/.test(t) ? t : `${t}.0`;
  };

  // Lookup tables: value enumerations first, then bit enumerations; a field names its table by
  // index + 1.
  const lookupIndex = new Map();
  const bitLookupIndex = new Map();
  const lookups = [];
  const values = [];
  const addTable = (name, entries, map) => {
    map.set(name, lookups.length + 1);
    const sorted = [...entries].sort((a, b) => a[0] - b[0]);
    lookups.push({ first: values.length, count: sorted.length });
    for (const [v, n] of sorted) {
      if (!Number.isInteger(v) || v < 0 || v > 0xffffffff) fail(`lookup ${name}: bad value ${v}`);
      values.push({ v, n: text(n) });
    }
  };
  for (const l of data.LookupEnumerations || [])
    addTable(l.Name, (l.EnumValues || []).map((e) => [e.Value, e.Name]), lookupIndex);
  for (const l of data.LookupBitEnumerations || [])
    addTable(l.Name, (l.EnumBitValues || []).map((e) => [e.Bit, e.Name]), bitLookupIndex);

  const fieldRows = [];
  const layoutRows = [];
  const variantCount = new Map();
  for (const p of data.PGNs) if (!p.Fallback) variantCount.set(p.PGN, (variantCount.get(p.PGN) || 0) + 1);
  const seen = new Map();
  const ordered = data.PGNs.filter((p) => !p.Fallback)
    .map((p, i) => ({ p, i }))
    .sort((a, b) => a.p.PGN - b.p.PGN || a.i - b.i)
    .map((x) => x.p);
  for (const p of ordered) {
    const where = `PGN ${p.PGN} (${p.Id})`;
    const fields = p.Fields || [];
    if (fields.length > 255) fail(`${where}: too many fields`);
    const variant = seen.get(p.PGN) || 0;
    seen.set(p.PGN, variant + 1);
    const sets = [1, 2].map((k) => ({
      start: p[`RepeatingFieldSet${k}StartField`] || 0,
      size: p[`RepeatingFieldSet${k}Size`] || 0,
      count: p[`RepeatingFieldSet${k}CountField`] || 0,
    }));
    const first = fieldRows.length;
    for (const f of fields) {
      const type = typeNames.indexOf(f.FieldType);
      if (type < 0) fail(`${where}: unknown field type ${f.FieldType}`);
      let flags = 0;
      if (f.Signed === true) flags |= 1;
      if (f.BitLengthVariable === true || f.BitLength === undefined) flags |= 2;
      if (f.Match !== undefined) flags |= 4;
      sets.forEach((set, k) => {
        if (set.size > 0 && f.Order >= set.start && f.Order < set.start + set.size) flags |= 8 << k;
      });
      let lookup = 0;
      if (f.FieldType === 'LOOKUP' && f.LookupEnumeration) lookup = lookupIndex.get(f.LookupEnumeration) || 0;
      if (f.FieldType === 'BITLOOKUP' && f.LookupBitEnumeration)
        lookup = bitLookupIndex.get(f.LookupBitEnumeration) || 0;
      const bitLength = flags & 2 ? 0 : f.BitLength;
      if (!(Number.isInteger(bitLength) && bitLength >= 0 && bitLength <= 65535)) fail(`${where}: bad BitLength`);
      const bitOffset = Number.isInteger(f.BitOffset) ? f.BitOffset : -1;
      const hasRange = typeof f.RangeMin === 'number' && typeof f.RangeMax === 'number';
      const offset = Number.isInteger(f.Offset) ? f.Offset : 0;
      const match = f.Match !== undefined ? f.Match : 0;
      fieldRows.push(
        `    {${real(f.Resolution !== undefined ? f.Resolution : 0)}, ` +
          `${hasRange ? real(f.RangeMin) : 'kNoRange'}, ${hasRange ? real(f.RangeMax) : 'kNoRange'}, ` +
          `${text(f.Id)}u, ${text(f.Name)}u, ${text(f.Unit)}u, ${offset}, ${bitOffset}, ${match}, ` +
          `${bitLength}u, ${lookup}u, FieldType::${typeNames[type]}, ${flags}u, ` +
          `${f.BitLengthField || 0}u},`,
      );
    }
    let length;
    let variable;
    if (p.Length !== undefined) {
      length = p.Length;
      variable = false;
    } else {
      length = p.MinLength || 0;
      variable = true;
    }
    layoutRows.push(
      `    {${p.PGN}u, ${text(p.Id)}u, ${text(p.Description)}u, ${first}u, ${fields.length}u, ` +
        `${length}u, ${variable}, PgnFraming::${framingOf[p.Type]}, ` +
        `{${sets[0].start}u, ${sets[1].start}u}, {${sets[0].size}u, ${sets[1].size}u}, ` +
        `{${sets[0].count}u, ${sets[1].count}u}, ${variant}u, ${variantCount.get(p.PGN)}u},`,
    );
  }

  out.push('namespace {');
  out.push('constexpr double kNoRange = std::numeric_limits<double>::quiet_NaN();');
  out.push('} // namespace');
  out.push('');
  out.push('const PgnFieldDef kFields[] = {');
  out.push(...fieldRows);
  out.push('};');
  out.push(`const std::size_t kFieldCount = ${fieldRows.length};`);
  out.push('');
  out.push('const PgnLayoutDef kLayouts[] = {');
  out.push(...layoutRows);
  out.push('};');
  out.push(`const std::size_t kLayoutCount = ${layoutRows.length};`);
  out.push('');
  out.push('const LookupTableDef kLookups[] = {');
  for (const l of lookups) out.push(`    {${l.first}u, ${l.count}u},`);
  out.push('};');
  out.push(`const std::size_t kLookupCount = ${lookups.length};`);
  out.push('const LookupValueDef kLookupValues[] = {');
  for (const v of values) out.push(`    {${v.v}u, ${v.n}u},`);
  out.push('};');
  out.push('');
  out.push('const char kFieldText[] =');
  out.push('    "\\000"');
  out.push(...poolLines);
  out.push('    ;');
  out.push(`const std::size_t kFieldTextSize = ${poolSize};`);
  out.push('');
}

const lines = [];
lines.push(`// Generated by scripts/gen_pgn_catalog.js from @canboat/pgns ${pkgVersion}. Do not edit.`);
lines.push('#include "core/catalog/PgnCatalogData.h"');
lines.push('');
lines.push('#include <limits>');
lines.push('');
lines.push('namespace cf::catalog_data {');
lines.push('');
lines.push('namespace {');
lines.push('const char* const kNames[] = {');
let nameIndex = 0;
for (const e of entries) {
  e.firstName = nameIndex;
  for (const n of e.names) {
    lines.push(`    ${cString(n)},`);
    ++nameIndex;
  }
}
lines.push('};');
lines.push('} // namespace');
lines.push('');
lines.push('const PgnInfo kEntries[] = {');
for (const e of entries) {
  lines.push(
    `    {${e.number}u, PgnFraming::${e.framing}, ${e.length}u, ${e.variable}, ${e.interval}u, ` +
      `${e.irregular}, &kNames[${e.firstName}], ${e.names.length}u},`,
  );
}
lines.push('};');
lines.push('');
lines.push(`const std::size_t kEntryCount = ${entries.length};`);
lines.push(`const char kSource[] = ${cString(`@canboat/pgns ${pkgVersion}`)};`);
lines.push('');
emitFieldLayouts(lines);
lines.push('} // namespace cf::catalog_data');
lines.push('');

// Written beside the target and renamed over it, so a failed run leaves no half source behind.
const tmp = `${output}.tmp`;
try {
  fs.writeFileSync(tmp, lines.join('\n'));
  fs.renameSync(tmp, output);
} catch (e) {
  fail(`cannot write ${output}: ${e.message}`);
}
