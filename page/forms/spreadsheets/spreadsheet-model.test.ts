import { QueryClient } from "@tanstack/react-query";
import i18next, { type TFunction } from "i18next";
import { beforeAll, describe, expect, it, vi } from "vitest";
import { heldStandardKeys, initialMapping, isOptionDisabled, missingRequired, moveSource, optionGroups, columnLabel } from "./column-mapping";
import { buildExportRequest, type ParamReader } from "./export-request";
import { buildImportRequest } from "./import-request";
import { formatJobAge } from "./job-age";
import { onExportUpdated, onImportUpdated } from "./job-toasts";
import { detectSampleCurrency } from "./sample-currency";
import { replaceJob } from "./spreadsheet-jobs";
import { exportJobKeys, spreadsheetJobKeys } from "./spreadsheet-keys";
import { parseJobList, parsePreview, type SpreadsheetJob, type SpreadsheetPreview } from "./spreadsheet-records";
import { showsTitleRowWarning } from "./title-row";

let t: TFunction;
beforeAll(async () => {
  const i18n = i18next.createInstance();
  await i18n.init({ lng: "pt-BR", resources: {} });
  t = i18n.t.bind(i18n);
});

describe("detectSampleCurrency", () => {
  it.each<[string, string[], string | null]>([
    ["one symbol in every cell", ["R$ 10,00", "R$ 7"], "BRL"],
    ["two symbols that disagree", ["R$ 10", "US$ 3"], null],
    ["a code word and a symbol that agree", ["10 EUR", "€ 5"], "EUR"],
    ["a first three-letter group that is no code", ["PREÇO BRL 10"], null],
    ["a bare dollar sign", ["$ 5", "$10"], null],
    ["empty cells among named ones", ["", "  ", "CHF 12"], "CHF"],
    ["a longer symbol before its shorter look-alike", ["CN¥ 3", "RMB 4"], "CNY"],
  ])("%s", (_case, cells, code) => {
    expect(detectSampleCurrency(cells)).toBe(code);
  });
});

describe("the title-row warning", () => {
  it.each<[string, string[], boolean, boolean]>([
    ["two blank headers of three", ["", "", "Nome"], false, true],
    ["two blank headers of four", ["", "", "Nome", "Email"], false, false],
    ["the service's word", ["Nome", "Email"], true, true],
  ])("%s", (_case, headers, detected, shown) => {
    expect(showsTitleRowWarning({ csv_columns: headers, detected_title_row: detected })).toBe(shown);
  });
});

const OPTIONS = [
  { key: "skip", label: "Não importar", group: "" },
  { key: "title", label: "Título", group: "Padrão" },
  { key: "description", label: "Descrição", group: "Padrão" },
  { key: "new_text", label: "Texto", group: "Novo Campo", type: "text" },
  { key: "new_currency", label: "Moeda", group: "Novo Campo", type: "currency" },
  { key: "input:4", label: "Orçamento", group: "Campos do ambiente", type: "currency", input_card_uuid: "4" },
  { key: "pipeline", label: "Pipeline", group: "Padrão" },
];

const preview = (over: Partial<SpreadsheetPreview> = {}): SpreadsheetPreview => ({
  file_token: "tok",
  csv_columns: ["Título", "Status", "Valor", "Orçamento", "", "Notas"],
  sample_rows: [
    ["A", "Lead", "R$ 10,00", "10 EUR", "x", "n"],
    ["B", "Cliente", "R$ 7", "€ 5", "y", "m"],
  ],
  suggested_mapping: ["title", "pipeline", "new_currency", "input:4", "new_text", ""],
  mapping_options: OPTIONS,
  detected_title_row: false,
  ...over,
});

describe("the column mapping", () => {
  it("starts from the suggestions, the last pipeline column as source", () => {
    expect(initialMapping({ suggested_mapping: ["pipeline", "title", "", "pipeline"] })).toEqual({ mapping: { 1: "title" }, source: 3 });
  });

  it("lists skip apart and the groups in first-seen order, without pipeline", () => {
    const { skip, groups } = optionGroups(OPTIONS);
    expect(skip?.key).toBe("skip");
    expect(groups.map((g) => [g.group, g.options.map((o) => o.key)])).toEqual([
      ["Padrão", ["title", "description"]],
      ["Novo Campo", ["new_text", "new_currency"]],
      ["Campos do ambiente", ["input:4"]],
    ]);
  });

  it("disables a standard field held by another column, but not for its holder nor while the holder is the source", () => {
    const state = { mapping: { 0: "description", 2: "new_text", 3: "new_text" }, source: null };
    const held = heldStandardKeys(state, OPTIONS);
    const description = OPTIONS[2]!;
    expect([isOptionDisabled(description, 0, held), isOptionDisabled(description, 1, held), isOptionDisabled(OPTIONS[3]!, 1, held)]).toEqual([false, true, false]);
    expect(isOptionDisabled(description, 1, heldStandardKeys({ ...state, source: 0 }, OPTIONS))).toBe(false);
  });

  it("clears the field of a column leaving the source when another column now holds it", () => {
    const state = { mapping: { 1: "description", 2: "description" }, source: 1 };
    expect(moveSource(state, null, OPTIONS)).toEqual({ mapping: { 2: "description" }, source: null });
    expect(moveSource({ mapping: { 1: "new_text", 2: "new_text" }, source: 1 }, null, OPTIONS)).toEqual({ mapping: { 1: "new_text", 2: "new_text" }, source: null });
  });

  it("needs the title on a counting column: not the source, not a blank header", () => {
    const headers = ["Título", "", "Status"];
    expect(missingRequired({ mapping: { 0: "title" }, source: 2 }, headers)).toEqual([]);
    expect(missingRequired({ mapping: { 1: "title" }, source: null }, headers)).toEqual(["title"]);
    expect(missingRequired({ mapping: { 2: "title" }, source: 2 }, headers)).toEqual(["title"]);
    expect(columnLabel("", 1)).toBe("(Coluna 2)");
  });
});

describe("the import request", () => {
  it("sends each counting column by its kind, money with its code and country, the source last", () => {
    const p = preview();
    const request = buildImportRequest({
      preview: p,
      state: { ...initialMapping(p), mapping: { ...initialMapping(p).mapping, 5: "skip" } },
      target: { mode: "new", name: "clientes.2024", emoji: "", color: "#3b82f6", folderId: 12 },
      skipFirstRow: true,
      moneyCountries: { 3: "pt" },
      language: "pt-BR",
    });
    expect(request).toEqual({
      file_token: "tok",
      environment_uuid: null,
      environment_name: "clientes.2024",
      environment_emoji: "",
      environment_color: "#3b82f6",
      folder_uuid: "12",
      column_mapping: [
        { csv_column: "Título", target: "title" },
        { csv_column: "Valor", target: "new_currency", label: "Valor", currency_code: "BRL", country_code: "br" },
        { csv_column: "Orçamento", target: "existing_field", input_card_uuid: "4", currency_code: "EUR", country_code: "pt" },
        { csv_column: "Notas", target: "skip" },
        { csv_column: "Status", target: "pipeline" },
      ],
      skip_rows: 1,
    });
  });

  it("falls back to the language's country when the samples name no single currency, and sends no new-environment fields for a chosen one", () => {
    const p = preview({ sample_rows: [["A", "L", "R$ 10", "", "", ""], ["B", "L", "US$ 3", "", "", ""]], suggested_mapping: ["title", "", "new_currency"] });
    const request = buildImportRequest({ preview: p, state: initialMapping(p), target: { mode: "select", environmentUuid: "e-1" }, skipFirstRow: false, moneyCountries: {}, language: "en-GB" });
    expect(request).toMatchObject({ environment_uuid: "e-1", environment_name: null, environment_emoji: null, environment_color: null, folder_uuid: null });
    expect(request.column_mapping[1]).toEqual({ csv_column: "Valor", target: "new_currency", label: "Valor", currency_code: "USD", country_code: "us" });
    expect("skip_rows" in request).toBe(false);
  });
});

describe("the export request", () => {
  const reader =
    (params: Record<string, string>): ParamReader =>
    (name) =>
      params[name] ?? null;

  it.each<[string, Record<string, string>, Record<string, unknown>]>([
    ["responsible and label lists cleaned", { board_responsible: "12,0,abc,12", board_tags: "no_tags,7" }, { filters: { responsible: [12], tags: [7] } }],
    ["no parameters at all", {}, { filters: {} }],
    [
      "the board's search and due range over the list's",
      { board_search: "a", listkanban_search: "b", listkanban_created_from: "2026-01-01", board_from: "2026-02-01", listkanban_priority: "Alta", board_priority: "Alta,Baixa" },
      { filters: { priority: ["Alta", "Baixa"] }, search: "a", created_from: "2026-01-01", due_date_from: "2026-02-01" },
    ],
  ])("visible: %s", (_case, params, extra) => {
    expect(buildExportRequest("env", "visible", "csv", reader(params))).toEqual({ environment_uuid: "env", export_type: "visible", format: "csv", ...extra });
  });

  it("sends exactly three keys for the default type, whatever the address holds", () => {
    expect(buildExportRequest("env", "basic_custom", "csv", reader({ board_search: "x", board_tags: "7" }))).toEqual({ environment_uuid: "env", export_type: "basic_custom", format: "csv" });
  });
});

describe("formatJobAge", () => {
  const now = new Date("2026-03-10T12:00:00Z");
  const ago = (seconds: number) => new Date(now.getTime() - seconds * 1000).toISOString();
  it.each<[string, number, string]>([
    ["29 seconds", 29, "agora"],
    ["30 seconds", 30, "há 1 min"],
    ["89 minutes", 89 * 60, "há 1h"],
    ["90 minutes", 90 * 60, "há 2h"],
    ["23 hours 30 minutes", 23.5 * 3600, "há 1 dia"],
    ["a time ahead of the clock", -600, "agora"],
  ])("%s", (_case, seconds, text) => {
    expect(formatJobAge(ago(seconds), t, "pt-BR", now)).toBe(text);
  });
  it("reads a date from a week on, and a dash without a time", () => {
    expect(formatJobAge(ago(6.5 * 86400), t, "pt-BR", now)).toMatch(/^0[34] de mar\.? de 2026$/);
    expect(formatJobAge(null, t, "pt-BR", now)).toBe("—");
  });
});

const job = (uuid: string, status = "pending"): SpreadsheetJob => ({
  uuid,
  type: "import",
  status,
  filename: `${uuid}.csv`,
  environment: null,
  created_at: null,
  download_url: null,
  processed_rows: null,
  total_rows: null,
});

describe("the job lists", () => {
  it("replaces a pushed job in place and never adds one", () => {
    const list = { data: [job("a"), job("b"), job("c")], meta: { page: 1 } };
    expect(replaceJob(list, job("b", "done"))).toEqual({ data: [job("a"), job("b", "done"), job("c")], meta: { page: 1 } });
    expect(replaceJob(list, job("z", "done"))).toBe(list);
    expect(replaceJob(undefined, job("a"))).toBeUndefined();
  });

  it("reads an answer without data, or with data null, as an empty list", () => {
    expect(parseJobList({ meta: 1 })).toEqual({ meta: 1, data: [] });
    expect(parseJobList({ data: null })).toEqual({ data: [] });
  });

  it("reads a preview with short rows filled to the headers' width", () => {
    expect(parsePreview({ data: { csv_columns: ["a", "b"], sample_rows: [["1"]], suggested_mapping: ["title"] } })).toMatchObject({
      sample_rows: [["1", ""]],
      suggested_mapping: ["title", ""],
      detected_title_row: false,
    });
  });
});

describe("the job toasts", () => {
  const setup = () => {
    const client = new QueryClient();
    const invalidated = vi.spyOn(client, "invalidateQueries").mockResolvedValue();
    const toasts = { success: vi.fn(), error: vi.fn() };
    const keys = () => invalidated.mock.calls.map(([filters]) => filters?.queryKey);
    return { client, toasts, keys };
  };

  it.each<[string, "import" | "export", Record<string, unknown>, [string, string, string | undefined] | null, unknown[][]]>([
    ["a processing import", "import", { status: "processing", filename: "a.csv" }, null, [spreadsheetJobKeys.list(7) as unknown as unknown[]]],
    ["a finished import", "import", { status: "done", filename: "a.csv" }, ["success", 'Importação "a.csv" concluída', undefined], [["folders"], [...spreadsheetJobKeys.list(7)]]],
    ["a failed import without a message", "import", { status: "failed", filename: "a.csv", error_message: null }, ["error", 'Importação "a.csv" falhou', "Tente novamente."], [[...spreadsheetJobKeys.list(7)]]],
    ["a failed import with one", "import", { status: "failed", filename: "a.csv", error_message: "Sem título" }, ["error", 'Importação "a.csv" falhou', "Sem título"], [[...spreadsheetJobKeys.list(7)]]],
    ["a finished export", "export", { status: "done", filename: "p.xlsx" }, ["success", 'Exportação "p.xlsx" concluída', undefined], [[...exportJobKeys.list(7)]]],
    ["a failed export, its message left out", "export", { status: "failed", filename: "p.xlsx", error_message: "x" }, ["error", 'Exportação "p.xlsx" falhou', "Tente novamente."], [[...exportJobKeys.list(7)]]],
  ])("%s", (_case, kind, payload, shown, refreshed) => {
    const { client, toasts, keys } = setup();
    (kind === "import" ? onImportUpdated : onExportUpdated)(payload, 7, client, t, toasts);
    const calls = [...toasts.success.mock.calls.map((c) => ["success", ...c]), ...toasts.error.mock.calls.map((c) => ["error", ...c])];
    expect(calls).toEqual(shown ? [[shown[0], shown[1], ...(shown[2] ? [{ description: shown[2] }] : [])]] : []);
    expect(keys()).toEqual(refreshed);
  });
});
