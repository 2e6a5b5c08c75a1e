import { randomUUID } from "node:crypto";
import { Readable } from "node:stream";
import ExcelJS from "exceljs";
import { describe, expect, it } from "vitest";
import { currentSeq } from "../src/models/changes.js";
import { insertJob } from "../src/models/spreadsheet-jobs.js";
import { runImport, type ImportPlan } from "../src/spreadsheets/import-run.js";
import { newObjectPath } from "../src/storage/index.js";
import { DEMO, companyHeaders as scope, pushSocketsEachTest, signInEachTest, sqlOf, useTestServer } from "./support.js";
import type { PushMessage, PushSocket } from "./push-socket.js";

const t = useTestServer();
const { tokens } = signInEachTest(t, ["owner", "manager", "member"]);
const { one, all } = sqlOf(t);
const { socketOn } = pushSocketsEachTest(t);

type Who = keyof typeof tokens;
const companyId = () => one<{ id: number }>("SELECT id FROM enterprises WHERE uuid = ?", DEMO.enterprise.uuid).id;
const companyChannel = () => t.server.services.channels.enterprise(companyId());

function preview(who: Who, bytes: Buffer | string, fields: Record<string, string> = {}, name = "clientes.2024.csv") {
  const form = new FormData();
  for (const [key, value] of Object.entries(fields)) form.append(key, value);
  form.append("file", new Blob([typeof bytes === "string" ? bytes : new Uint8Array(bytes)], { type: "text/csv" }), name);
  return fetch(`${t.url}/api/spreadsheet/preview`, { method: "POST", body: form, headers: { Authorization: `Bearer ${tokens[who]}`, ...scope } });
}

async function previewData(who: Who, bytes: Buffer | string, fields: Record<string, string> = {}) {
  const answer = await preview(who, bytes, fields);
  expect(answer.status).toBe(200);
  return ((await answer.json()) as { data: Record<string, any> }).data;
}

const post = (who: Who, path: string, body: unknown) => t.call("POST", `/api/spreadsheet/${path}`, { token: tokens[who], body, headers: scope });

/** The job's last event once it finished, on a socket of the company channel. */
const finished = (socket: PushSocket, event: string, uuid: string) =>
  socket.next((m: PushMessage) => m.event === event && m.data?.uuid === uuid && (m.data.status === "done" || m.data.status === "failed"));

const CLIENTS = ["Clientes 2024;;;", "Título;Status;Valor;Nome;Nome", "Ana;Lead;R$ 10,00;a;b", "Bruno;Cliente;R$ 7;c;d", "Carla;Lead;;e;f"].join("\r\n");

describe("spreadsheet preview", () => {
  it("reads a Latin-1 file split by semicolons, sees its title row, and skips it on request", async () => {
    const latin = Buffer.from(CLIENTS.replace("Título", "Descrição"), "latin1");
    const first = await previewData("owner", latin);
    expect(first).toMatchObject({ detected_title_row: true, csv_columns: ["Clientes 2024", "", "", ""] });
    const skipped = await previewData("owner", latin, { skip_rows: "1" });
    expect(skipped).toMatchObject({
      detected_title_row: false,
      csv_columns: ["Descrição", "Status", "Valor", "Nome", "Nome (2)"],
      suggested_mapping: ["description", "pipeline", "new_currency", "title", ""],
      sample_rows: [["Ana", "Lead", "R$ 10,00", "a", "b"], ["Bruno", "Cliente", "R$ 7", "c", "d"], ["Carla", "Lead", "", "e", "f"]],
    });
    expect(skipped.mapping_options[0]).toEqual({ key: "skip", label: "Não importar", group: "" });
    expect(typeof skipped.file_token).toBe("string");
  });

  it("reads UTF-8 with a BOM and commas, quoted cells kept whole", async () => {
    const data = await previewData("owner", "\uFEFFNome,Descrição\n\"Silva, Ana\",\"linha 1\nlinha 2\"\n");
    expect(data.csv_columns).toEqual(["Nome", "Descrição"]);
    expect(data.sample_rows).toEqual([["Silva, Ana", "linha 1\nlinha 2"]]);
  });

  it("offers the existing fields of an environment it may fill, and refuses one it may not", async () => {
    const data = await previewData("owner", "Título;Orçamento\nx;1\n", { environment_uuid: DEMO.environments.product.uuid });
    const budget = data.mapping_options.find((o: { label: string }) => o.label === "Orçamento");
    expect(budget).toMatchObject({ group: "Campos do ambiente", type: "currency" });
    expect(data.suggested_mapping).toEqual(["title", budget.key]);
    const foreign = await preview("owner", "a\n1\n", { environment_uuid: "00000000-0000-4000-8000-000000000000" });
    expect(foreign.status).toBe(404);
  });

  it.each([
    ["a plain member", "member" as const, "Título\nx\n", 403],
    ["a file over 10 MB", "owner" as const, Buffer.alloc(10 * 1024 * 1024 + 10, 0x61), 413],
    ["an empty file", "owner" as const, "", 422],
  ])("refuses %s", async (_case, who, bytes, status) => {
    expect((await preview(who, bytes)).status).toBe(status);
  });
});

describe("spreadsheet import", () => {
  it("makes the environment, its columns in first-seen order, new fields and every card, announcing each step to the company's staff only", async () => {
    const owner = await socketOn(tokens.owner, companyChannel());
    const member = await socketOn(tokens.member, companyChannel());
    const data = await previewData("manager", CLIENTS, { skip_rows: "1" });
    const answer = await post("manager", "import", {
      file_token: data.file_token,
      environment_uuid: null,
      environment_name: "clientes.2024",
      environment_emoji: "",
      environment_color: "#3b82f6",
      folder_uuid: null,
      column_mapping: [
        { csv_column: "Título", target: "title" },
        { csv_column: "Valor", target: "new_currency", label: "Valor", currency_code: "BRL", country_code: "br" },
        { csv_column: "Nome (2)", target: "new_text", label: "Apelido" },
        { csv_column: "Status", target: "pipeline" },
      ],
      skip_rows: 1,
    });
    expect(answer.status).toBe(202);
    const uuid = answer.body.data.uuid as string;
    const done = await finished(owner, "spreadsheet.import.updated", uuid);
    expect(done.data).toMatchObject({ status: "done", filename: "clientes.2024.csv", processed_rows: 3, total_rows: 3 });
    const statuses = owner.messages.filter((m) => m.event === "SpreadsheetJobUpdated" && m.data.uuid === uuid).map((m) => m.data.status);
    expect(statuses[0]).toBe("pending");
    expect(statuses.at(-1)).toBe("done");
    expect(statuses).toContain("processing");
    await member.barrier();
    expect(member.messages.filter((m) => m.event.startsWith("Spreadsheet") || m.event.startsWith("spreadsheet"))).toEqual([]);

    const env = one<{ id: number; uuid: string }>("SELECT id, uuid FROM environments WHERE name = 'clientes.2024'");
    expect(all<{ name: string }>("SELECT name FROM pipelines WHERE environment_id = ? ORDER BY sort", env.id).map((p) => p.name)).toEqual(["Lead", "Cliente"]);
    const cards = all<{ title: string; column: string; money: string | null; code: string | null; nick: string | null }>(
      `SELECT c.title, pl.name AS column,
         (SELECT v.content FROM content_inputs v JOIN input_cards i ON i.id = v.input_card_id WHERE v.card_id = c.id AND i.name = 'Valor') AS money,
         (SELECT v.currency_code FROM content_inputs v JOIN input_cards i ON i.id = v.input_card_id WHERE v.card_id = c.id AND i.name = 'Valor') AS code,
         (SELECT v.content FROM content_inputs v JOIN input_cards i ON i.id = v.input_card_id WHERE v.card_id = c.id AND i.name = 'Apelido') AS nick
       FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN pipelines pl ON pl.id = p.pipeline_id WHERE p.environment_id = ? ORDER BY c.id`,
      env.id,
    );
    expect(cards).toEqual([
      { title: "Ana", column: "Lead", money: "1000", code: "BRL", nick: "b" },
      { title: "Bruno", column: "Cliente", money: "700", code: "BRL", nick: "d" },
      { title: "Carla", column: "Lead", money: null, code: null, nick: "f" },
    ]);
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM change_log WHERE entity = 'cards' AND op = 'create' AND environment_id IS NULL AND enterprise_id = ?", companyId()).n).toBeGreaterThanOrEqual(3);
    // the token was spent
    expect((await post("manager", "import", { file_token: data.file_token, environment_name: "x", column_mapping: [{ csv_column: "Título", target: "title" }], skip_rows: 1 })).status).toBe(404);
  });

  it("tells its progress in steps of 500 rows, across commits, ending on the rows stored", async () => {
    const owner = await socketOn(tokens.owner, companyChannel());
    // 2,600 rows: a commit of 2,000 and one of 600
    const rows = ["Título", ...Array.from({ length: 2600 }, (_, i) => `Cartão ${i + 1}`)].join("\n");
    const data = await previewData("manager", rows);
    const answer = await post("manager", "import", { file_token: data.file_token, environment_name: "Passos", column_mapping: [{ csv_column: "Título", target: "title" }] });
    expect(answer.status).toBe(202);
    const uuid = answer.body.data.uuid as string;
    await finished(owner, "spreadsheet.import.updated", uuid);
    for (const event of ["SpreadsheetJobUpdated", "spreadsheet.import.updated"]) {
      const processing = owner.messages.filter((m) => m.event === event && m.data.uuid === uuid && m.data.status === "processing");
      expect(processing.map((m) => [m.data.processed_rows, m.data.total_rows])).toEqual([0, 500, 1000, 1500, 2000, 2500, 2600].map((n) => [n, 2600]));
    }
    const env = one<{ id: number }>("SELECT id FROM environments WHERE name = 'Passos'");
    expect(one<{ n: number }>("SELECT COUNT(*) AS n FROM card_pivots WHERE environment_id = ?", env.id).n).toBe(2600);
  });

  it("keeps a file token to the person and company it was given to, and a mapping to the file's own columns", async () => {
    const data = await previewData("manager", "Título\nx\n");
    const body = { file_token: data.file_token, environment_name: "Novo", column_mapping: [{ csv_column: "Título", target: "title" }] };
    expect((await post("owner", "import", body)).status).toBe(404);
    expect((await post("manager", "import", { ...body, column_mapping: [{ csv_column: "Outro", target: "title" }] })).status).toBe(422);
    expect((await post("manager", "import", { ...body, column_mapping: [{ csv_column: "Título", target: "description" }] })).status).toBe(422);
    expect((await post("manager", "import", { ...body, folder_uuid: "999999" })).status).toBe(404);
  });
});

describe("spreadsheet import batches", () => {
  // every kind of cell the writes handle: standard fields, a new column per first-seen value and an
  // empty cell, blank and unreadable field cells, select options made on first sight, a blank row
  const ROWS = [
    "Título;Status;Valor;Tipo;Prazo;Descrição;Qtd",
    "Ana;Lead;R$ 10,00;Novo;05/03/2024;primeira;3",
    "Bruno;Cliente;;Antigo;;;x",
    ";;;;;;",
    "Carla;Lead;R$ 7;novo;2024-13-01;;",
    "Davi;;abc;;;sem coluna;1.234,5",
    "Eva;Proposta;R$ 1.000,00;Antigo;01/01/2025;;",
    "Fábio;Cliente;R$ 0,50;Outro;;;0",
    ";Lead;R$ 2;;;;",
  ].join("\r\n");

  /** Runs the fixture's import into a new environment with this many rows bound per statement; what it wrote, its ids made relative. */
  async function importWith(rowsPerStatement: number) {
    const { db, storage } = t.server.services;
    const max = (table: string) => one<{ n: number }>(`SELECT coalesce(max(id), 0) AS n FROM ${table}`).n;
    const base = { cards: max("cards"), card_pivots: max("card_pivots"), pipelines: max("pipelines"), input_cards: max("input_cards"), option_selects: max("option_selects"), environments: max("environments") };
    const seq = currentSeq(db);
    const path = newObjectPath("spreadsheets", "upload.csv");
    await storage.objects.putObject(path, Readable.from([Buffer.from(ROWS)]), 1 << 20);
    const plan: ImportPlan = {
      environment: { name: `Lotes de ${rowsPerStatement}`, emoji: "", color: "#3b82f6", folder_id: null },
      skip_rows: 0,
      total_rows: 8,
      columns: [
        { index: 0, kind: "standard", target: "title" },
        { index: 2, kind: "new_field", target: "new_currency", label: "Valor", currency_code: "BRL", country_code: "br" },
        { index: 3, kind: "new_field", target: "new_select", label: "Tipo" },
        { index: 4, kind: "standard", target: "due_date" },
        { index: 5, kind: "standard", target: "description" },
        { index: 6, kind: "new_field", target: "new_number", label: "Qtd" },
      ],
      pipeline_index: 1,
    };
    const user = one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users.owner.email).id;
    const job = insertJob(db, { uuid: randomUUID(), enterprise_id: companyId(), user_id: user, type: "import", filename: "lotes.csv", environment_id: null, options: JSON.stringify(plan), upload_path: path, stamp: "2026-01-01 00:00:00" });
    await runImport(t.server.app, job, rowsPerStatement);
    expect(one<{ status: string; processed_rows: number }>("SELECT status, processed_rows FROM spreadsheet_jobs WHERE id = ?", job)).toEqual({ status: "done", processed_rows: 7 });

    const cards = all<Record<string, unknown>>(
      `SELECT c.id - ? AS id, c.title, c.description, c.priority, c.due_date, c.date, c.email, c.phone, c.sort, c.user_id, c.enterprise_id,
         p.id - ? AS pivot, p.pipeline_id - ? AS pipeline, pl.name AS column, p.sort_card, p.default_environment, p.environment_id - ? AS environment
       FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN pipelines pl ON pl.id = p.pipeline_id WHERE c.id > ? ORDER BY c.id`,
      base.cards, base.card_pivots, base.pipelines, base.environments, base.cards,
    );
    const values = all<Record<string, unknown>>(
      `SELECT v.card_id - ? AS card, v.input_card_id - ? AS input, i.name, v.content, v.option_select_id - ? AS option, o.content AS option_text, v.currency_code, v.country_code
       FROM content_inputs v JOIN input_cards i ON i.id = v.input_card_id LEFT JOIN option_selects o ON o.id = v.option_select_id WHERE v.card_id > ? ORDER BY v.id`,
      base.cards, base.input_cards, base.option_selects, base.cards,
    );
    const changes = all<{ entity: keyof typeof base; entity_id: number; op: string; payload: string; enterprise_id: number; environment_id: number | null }>(
      "SELECT entity, entity_id, op, payload, enterprise_id, environment_id FROM change_log WHERE seq > ? ORDER BY seq",
      seq,
    ).map((c) => {
      const payload = JSON.parse(c.payload) as { id: number };
      return { ...c, entity_id: c.entity_id - base[c.entity], payload: { ...payload, id: payload.id - base[c.entity] }, environment_id: c.environment_id && c.environment_id - base.environments };
    });
    return { cards, values, changes };
  }

  it("writes with many rows a statement exactly what one row a statement writes: cards, columns, field values and the sync log, in order", async () => {
    const single = await importWith(1);
    // three a statement splits the seven rows 3 + 3 + 1
    const multi = await importWith(3);
    expect(multi).toEqual(single);
    expect(single.cards.map((c) => [c.title, c.column, c.sort])).toEqual([
      ["Ana", "Lead", 0],
      ["Bruno", "Cliente", 0],
      ["Carla", "Lead", 1],
      // an empty column cell goes to the first column there is
      ["Davi", "Lead", 2],
      ["Eva", "Proposta", 0],
      ["Fábio", "Cliente", 1],
      ["Sem título", "Lead", 3],
    ]);
    expect(single.values.filter((v) => v.name === "Tipo").map((v) => [v.card, v.option_text])).toEqual([[1, "Novo"], [2, "Antigo"], [3, "Novo"], [5, "Antigo"], [6, "Outro"]]);
    expect(single.values.filter((v) => v.name === "Valor").map((v) => [v.card, v.content])).toEqual([[1, "1000"], [3, "700"], [5, "100000"], [6, "50"], [7, "200"]]);
    // each column's change comes just before the first card placed in it, as the rows come
    expect(single.changes.map((c) => c.entity)).toEqual([
      "environments",
      ...["pipelines", "cards", "card_pivots", "pipelines", "cards", "card_pivots", "cards", "card_pivots"],
      ...["cards", "card_pivots", "pipelines", "cards", "card_pivots", "cards", "card_pivots", "cards", "card_pivots"],
    ]);
  });
});

describe("spreadsheet export", () => {
  const product = () => one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.product.uuid).id;

  async function exportFile(body: Record<string, unknown>) {
    const socket = await socketOn(tokens.owner, companyChannel());
    const answer = await post("owner", "export", { environment_uuid: DEMO.environments.product.uuid, ...body });
    expect(answer.status).toBe(202);
    const done = await finished(socket, "SpreadsheetJobUpdated", answer.body.data.uuid);
    expect(done.data.status).toBe("done");
    const file = await fetch(done.data.download_url as string);
    expect(file.status).toBe(200);
    return Buffer.from(await file.arrayBuffer());
  }

  it("writes only the visible cards for the visible type, a formula-like title kept as text", async () => {
    const card = one<{ id: number; title: string }>(
      "SELECT c.id, c.title FROM cards c JOIN card_pivots p ON p.card_id = c.id WHERE p.environment_id = ? AND c.deleted_at IS NULL ORDER BY c.id LIMIT 1",
      product(),
    );
    t.server.services.db.prepare("UPDATE cards SET title = ?, priority = 'Urgente' WHERE id = ?").run('=HYPERLINK("http://x","y")', card.id);
    const csv = (await exportFile({ export_type: "visible", format: "csv", search: "HYPERLINK", filters: { priority: ["Urgente"] } })).toString("utf8");
    const lines = csv.replace(/^\uFEFF/, "").trim().split(/\r?\n/);
    expect(lines).toHaveLength(2);
    const everything = (await exportFile({ export_type: "basic", format: "csv" })).toString("utf8");
    expect(everything.trim().split(/\r?\n/).length).toBeGreaterThan(10);
    expect(lines[1]).toContain(`"'=HYPERLINK(""http://x"",""y"")"`);
  });

  it("writes an XLSX whose cells are all strings", async () => {
    const bytes = await exportFile({ export_type: "basic_custom", format: "xlsx" });
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
    const sheet = workbook.worksheets[0]!;
    expect(sheet.getRow(1).values).toContain("Orçamento");
    const types = new Set<number>();
    sheet.eachRow((row) => row.eachCell((cell) => void types.add(cell.type)));
    expect([...types]).toEqual([ExcelJS.ValueType.String]);
    expect(sheet.rowCount).toBeGreaterThan(5);
  });

  it("is refused to a plain member and to an environment of no company of the caller's", async () => {
    expect((await post("member", "export", { environment_uuid: DEMO.environments.product.uuid, export_type: "basic", format: "csv" })).status).toBe(403);
    expect((await post("owner", "export", { environment_uuid: "00000000-0000-4000-8000-000000000000", export_type: "basic", format: "csv" })).status).toBe(404);
  });
});

describe("spreadsheet jobs", () => {
  it("lists the scoped company's jobs by type, removes a finished one, and names nothing of another company", async () => {
    const list = await t.call("GET", `/api/spreadsheet/jobs?enterprise_id=${companyId()}&type=import`, { token: tokens.manager, headers: scope });
    expect(list.status).toBe(200);
    expect(list.body.data.map((j: { filename: string }) => j.filename)).toEqual(["clientes-antigos.csv", "backlog-trello.csv"]);
    expect(list.body.data[1]).toMatchObject({ type: "import", status: "done", environment: { name: "Produto" }, download_url: null });
    expect((await t.call("GET", `/api/spreadsheet/jobs?enterprise_id=${companyId() + 1000}`, { token: tokens.manager, headers: scope })).status).toBe(404);
    expect((await t.call("GET", `/api/spreadsheet/jobs?enterprise_id=${companyId()}`, { token: tokens.member, headers: scope })).status).toBe(403);
    const uuid = list.body.data[0].uuid as string;
    expect((await t.call("DELETE", `/api/spreadsheet/jobs/${uuid}`, { token: tokens.member, headers: scope })).status).toBe(403);
    expect((await t.call("DELETE", `/api/spreadsheet/jobs/${uuid}`, { token: tokens.manager, headers: scope })).status).toBe(200);
    expect((await t.call("DELETE", `/api/spreadsheet/jobs/${uuid}`, { token: tokens.manager, headers: scope })).status).toBe(404);
  });
});
