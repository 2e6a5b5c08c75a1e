import { describe, expect, it, vi } from "vitest";
import { fileKindOf, jobCounters } from "./ExportsPage";
import type { SpreadsheetJob } from "../spreadsheets/spreadsheet-records";

const sent = vi.hoisted(() => ({ calls: [] as { path: string; body: unknown }[] }));
vi.mock("../../core/api", async (importOriginal) => ({
  ...(await importOriginal<object>()),
  apiClient: {
    post: async (path: string, body: unknown) => {
      sent.calls.push({ path, body });
      return { data: { data: { csv_columns: ["a"], sample_rows: [] } } };
    },
  },
}));

const job = (status: string): SpreadsheetJob => ({ uuid: status, type: "export", status, filename: "x.csv", environment: null, created_at: null, download_url: null, processed_rows: null, total_rows: null });

describe("the exports page", () => {
  it.each([
    ["Produto.XLSX", "sheet"],
    ["antigo.xls", "sheet"],
    ["dados.csv", "csv"],
    ["sem-ponto", "plain"],
    ["relatorio.pdf", "plain"],
  ])("gives %s the %s icon", (name, kind) => {
    expect(fileKindOf(name)).toBe(kind);
  });

  it("counts every job, the ready ones and those still queued", () => {
    expect(jobCounters([job("done"), job("pending"), job("processing")])).toEqual({ total: 3, ready: 1, queued: 2 });
    expect(jobCounters([job("done"), job("failed")])).toEqual({ total: 2, ready: 1, queued: 0 });
  });
});

describe("the preview call", () => {
  it("sends the environment and the skipped row only when given", async () => {
    const { spreadsheetApi } = await import("../spreadsheets/spreadsheet-api");
    const file = new File(["a\n1\n"], "a.csv", { type: "text/csv" });
    await spreadsheetApi.preview(file, "e-1", 1);
    await spreadsheetApi.preview(file, null, null);
    const fields = sent.calls.map(({ path, body }) => [path, [...(body as FormData).keys()], (body as FormData).get("skip_rows")]);
    expect(fields).toEqual([
      ["spreadsheet/preview", ["environment_uuid", "skip_rows", "file"], "1"],
      ["spreadsheet/preview", ["file"], null],
    ]);
  });
});
