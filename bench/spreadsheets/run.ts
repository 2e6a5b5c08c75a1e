// Spreadsheet jobs, in one process with the stand-in on a free loopback port:
// the preview of a 1 MB and a 10 MB CSV (time and the memory it added),
// imports of 10,000 and 100,000 rows (rows per second, from the request to
// the job's end), a pick in a 200-column mapping (the page's rules for one
// render of every column's list), and exports of 10,000 cards as CSV and XLSX.
// Run: npx tsx bench/spreadsheets/run.ts
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";
import { defaultSettings } from "../../service/src/config.ts";
import { startServer } from "../../service/src/server.ts";
import { jobOfCompany } from "../../service/src/models/spreadsheet-jobs.ts";
import { heldStandardKeys, isOptionDisabled, optionGroups } from "../../page/forms/spreadsheets/column-mapping.ts";
import type { MappingOption } from "../../page/forms/spreadsheets/spreadsheet-records.ts";
import { DEMO_COMPANY, row, runBench } from "../stand-in-bench.ts";

const STATUSES = ["Lead", "Cliente", "Perdido", "Proposta"];

function csvOf(rows: number, width = 4): string {
  const lines = [["Título", "Status", "Valor", ...Array.from({ length: width - 3 }, (_, i) => `Nota ${i + 1}`)].join(";")];
  for (let i = 1; i <= rows; i += 1) lines.push([`Cliente ${i}`, STATUSES[i % STATUSES.length], `R$ ${i},50`, ...Array.from({ length: width - 3 }, () => `texto da linha ${i}`)].join(";"));
  return lines.join("\r\n");
}

/** A CSV of at most `bytes` bytes, nearly that many. */
function csvOfSize(bytes: number): string {
  const perRow = Buffer.byteLength(csvOf(100, 8)) / 100;
  const text = csvOf(Math.floor(bytes / perRow), 8);
  // later rows carry longer numbers: cut at the last whole line within the size
  const cut = Buffer.from(text).subarray(0, bytes).toString("utf8");
  return cut.slice(0, cut.lastIndexOf("\r\n"));
}

runBench(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vorn-bench-spreadsheets-"));
  const server = await startServer({ ...defaultSettings(), port: 0, dbPath: path.join(dir, "bench.sqlite"), testMode: true, logLevel: "silent" });
  const base = server.url;
  try {
    const session = (await (await fetch(`${base}/api/auth`, { method: "POST", headers: { "Content-Type": "application/json" }, body: JSON.stringify({ email: "owner@demo.vorn.test", password: "Demo1234" }) })).json()) as { token: string };
    const headers = { Authorization: `Bearer ${session.token}`, "X-Enterprise-Id": DEMO_COMPANY };
    const companyId = server.services.db.prepare("SELECT id FROM enterprises WHERE uuid = ?").pluck().get(DEMO_COMPANY) as number;

    const preview = async (text: string) => {
      const form = new FormData();
      form.append("file", new Blob([text], { type: "text/csv" }), "bench.csv");
      const answer = await fetch(`${base}/api/spreadsheet/preview`, { method: "POST", body: form, headers });
      if (!answer.ok) throw new Error(`preview answered ${answer.status}`);
      return ((await answer.json()) as { data: { file_token: string } }).data;
    };

    console.log("spreadsheet previews");
    for (const [label, bytes, target] of [["1 MB", 1024 * 1024, "< 200 ms"], ["10 MB", 10 * 1024 * 1024 - 4096, "< 1000 ms"]] as const) {
      const text = csvOfSize(bytes);
      global.gc?.();
      const before = process.memoryUsage().rss;
      const started = performance.now();
      await preview(text);
      row(`preview of ${label}: time`, performance.now() - started, target, "ms", 0);
      row(`preview of ${label}: memory added (rss)`, (process.memoryUsage().rss - before) / 1024 / 1024, "< 64 MB", "MB");
    }

    const finished = async (uuid: string) => {
      for (;;) {
        const job = jobOfCompany(server.services.db, uuid, companyId);
        if (job && (job.status === "done" || job.status === "failed")) return job;
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    };

    console.log("spreadsheet imports");
    for (const rows of [10_000, 100_000]) {
      const data = await preview(csvOf(rows));
      const started = performance.now();
      const answer = await fetch(`${base}/api/spreadsheet/import`, {
        method: "POST",
        headers: { ...headers, "Content-Type": "application/json" },
        body: JSON.stringify({
          file_token: data.file_token,
          environment_name: `Bench ${rows}`,
          environment_emoji: "",
          environment_color: "#3b82f6",
          column_mapping: [
            { csv_column: "Título", target: "title" },
            { csv_column: "Valor", target: "new_currency", label: "Valor", currency_code: "BRL", country_code: "br" },
            { csv_column: "Status", target: "pipeline" },
          ],
        }),
      });
      const job = await finished(((await answer.json()) as { data: { uuid: string } }).data.uuid);
      if (job.status !== "done") throw new Error(`the import of ${rows} rows failed`);
      row(`import of ${rows.toLocaleString("en")} rows`, rows / ((performance.now() - started) / 1000), ">= 20000 rows/s", "rows/s", 0);
    }

    console.log("mapping of 200 columns");
    const options: MappingOption[] = [
      { key: "skip", label: "Não importar", group: "" },
      ...["title", "description", "due_date", "priority", "email", "phone"].map((key) => ({ key, label: key, group: "Padrão" })),
      ...Array.from({ length: 60 }, (_, i) => ({ key: `input:${i}`, label: `Campo ${i}`, group: "Campos do ambiente", type: "text" })),
    ];
    const mapping: Record<number, string> = {};
    for (let c = 0; c < 200; c += 1) mapping[c] = c < 6 ? options[c + 1]!.key : `input:${c % 60}`;
    const times: number[] = [];
    for (let round = 0; round < 50; round += 1) {
      const started = performance.now();
      // one pick: the new mapping, then every column's list drawn once
      const state = { mapping: { ...mapping, [round % 200]: "description" }, source: 7 };
      const held = heldStandardKeys(state, options);
      const { groups } = optionGroups(options);
      let disabled = 0;
      for (let c = 0; c < 200; c += 1) for (const group of groups) for (const option of group.options) disabled += isOptionDisabled(option, c, held) ? 1 : 0;
      times.push(performance.now() - started + disabled * 0);
    }
    times.sort((a, b) => a - b);
    row("one pick, every list redrawn (p95)", times[Math.floor(times.length * 0.95)]!, "< 16 ms", "ms", 2);

    console.log("spreadsheet exports of 10,000 cards");
    const environment = server.services.db.prepare("SELECT uuid FROM environments WHERE name = 'Bench 10000'").pluck().get() as string;
    for (const [format, target] of [["csv", "< 1500 ms"], ["xlsx", "< 3000 ms"]] as const) {
      const started = performance.now();
      const answer = await fetch(`${base}/api/spreadsheet/export`, {
        method: "POST",
        headers: { ...headers, "Content-Type": "application/json" },
        body: JSON.stringify({ environment_uuid: environment, export_type: "basic_custom", format }),
      });
      const job = await finished(((await answer.json()) as { data: { uuid: string } }).data.uuid);
      if (job.status !== "done") throw new Error(`the ${format} export failed`);
      row(`export as ${format.toUpperCase()}`, performance.now() - started, target, "ms", 0);
    }
  } finally {
    await server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
