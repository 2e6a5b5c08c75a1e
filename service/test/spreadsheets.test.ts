import ExcelJS from "exceljs";
import { describe, expect, it } from "vitest";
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

  it("keeps a file token to the person and company it was given to, and a mapping to the file's own columns", async () => {
    const data = await previewData("manager", "Título\nx\n");
    const body = { file_token: data.file_token, environment_name: "Novo", column_mapping: [{ csv_column: "Título", target: "title" }] };
    expect((await post("owner", "import", body)).status).toBe(404);
    expect((await post("manager", "import", { ...body, column_mapping: [{ csv_column: "Outro", target: "title" }] })).status).toBe(422);
    expect((await post("manager", "import", { ...body, column_mapping: [{ csv_column: "Título", target: "description" }] })).status).toBe(422);
    expect((await post("manager", "import", { ...body, folder_uuid: "999999" })).status).toBe(404);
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
