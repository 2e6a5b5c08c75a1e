import { AxiosError, AxiosHeaders } from "axios";
import { describe, expect, it } from "vitest";
import { emptyFilters } from "./card-filters";
import { describeMainFilter, type FilterLookups } from "./describe-main-filter";
import { parseCardCreators } from "./filter-api";
import { filterErrorMessage } from "./filter-errors";

function answered(status: number, data: unknown): AxiosError {
  const config = { headers: new AxiosHeaders() };
  return new AxiosError("Request failed with status code " + status, "ERR", config, {}, { status, statusText: "", data, headers: {}, config });
}

describe("filterErrorMessage", () => {
  it.each([
    ["the service's message", answered(403, { message: "Só gerentes." }), "Só gerentes."],
    ["401", answered(401, {}), "Você não tem permissão para fazer isso."],
    ["403", answered(403, null), "Você não tem permissão para fazer isso."],
    ["404", answered(404, {}), "Recurso não encontrado."],
    ["422 with a list", answered(422, { errors: { filter: ["Filtro inválido."], view: ["x"] } }), "Filtro inválido."],
    ["422 with a text", answered(422, { errors: { view: "Visão inválida." } }), "Visão inválida."],
    ["422 without errors", answered(422, {}), "Dados inválidos."],
    ["500", answered(503, "<html>"), "Erro no servidor. Tente novamente em alguns instantes."],
    ["another status", answered(409, {}), "padrão"],
    ["no answer", new AxiosError("Network Error", "ERR_NETWORK", { headers: new AxiosHeaders() }), "Sem conexão com o servidor."],
    ["not a call", new Error("boom"), "padrão"],
  ])("%s", (_name, failure, text) => {
    expect(filterErrorMessage(failure, "padrão")).toBe(text);
  });
});

describe("describeMainFilter", () => {
  const lookups: FilterLookups = {
    members: [{ id: 1, name: "Ana" }],
    cardCreators: [{ id: 2, name: "Bia" }],
    tags: [{ id: 7, name: "Cliente" }],
    priorityOptions: [{ name: "Alta", key: "priority_high", color: "#f97316" }],
    t: (_key, fallback) => fallback,
  };

  it("labels each non-empty group in order, unknown ids by number", () => {
    const groups = describeMainFilter(
      { ...emptyFilters, created_by: ["2"], tags: ["7", "8"], status: ["in_progress", "odd"], priority: ["Alta", "Outra"], responsible: ["1", "5"], created_to: "2024-02-01", duedate_from: "2024-01-01", duedate_to: "2024-01-31", conclusion_from: "2024-03-01" },
      lookups,
    );
    expect(groups).toEqual([
      { key: "responsible", label: "Responsável", values: [{ value: "1", label: "Ana" }, { value: "5", label: "#5" }] },
      { key: "priority", label: "Prioridade", values: [{ value: "Alta", label: "Alta", iconColor: "#f97316" }, { value: "Outra", label: "Outra" }] },
      { key: "status", label: "Status", values: [{ value: "in_progress", label: "Em andamento" }, { value: "odd", label: "odd" }] },
      { key: "tags", label: "Etiquetas", values: [{ value: "7", label: "Cliente" }, { value: "8", label: "#8" }] },
      { key: "created_by", label: "Criado por", values: [{ value: "2", label: "Bia" }] },
      { key: "due_date", label: "Vencimento", values: [{ value: "2024-01-01 → 2024-01-31", label: "2024-01-01 → 2024-01-31" }] },
      { key: "created_at", label: "Criação", values: [{ value: "≤ 2024-02-01", label: "≤ 2024-02-01" }] },
      { key: "conclusion", label: "Conclusão", values: [{ value: "≥ 2024-03-01", label: "≥ 2024-03-01" }] },
    ]);
    expect(describeMainFilter(emptyFilters, lookups)).toEqual([]);
  });

  it("names no responsible and no tag, which are not ids", () => {
    const groups = describeMainFilter({ ...emptyFilters, responsible: ["none"], tags: ["no_tags"], created_by: ["none"] }, lookups);
    expect(groups.map((group) => group.values)).toEqual([[{ value: "none", label: "Sem responsável" }], [{ value: "no_tags", label: "Sem tag" }], [{ value: "none", label: "#none" }]]);
  });
});

describe("parseCardCreators", () => {
  it("reads a list or the first list of the known fields", () => {
    expect(parseCardCreators([{ id: "3", name: "Ana", color: "#fff" }])).toEqual([{ id: 3, name: "Ana", color: "#fff", letter: null, photo: null }]);
    expect(parseCardCreators({ data: "x", users: [{ id: 4, name: "Bia" }], creators: [{ id: 5 }] }).map((c) => c.id)).toEqual([4]);
  });

  it("names the shape of an unknown answer, never its content", () => {
    expect(() => parseCardCreators({ secret: "token-abc" })).toThrow("[cardCreators] unexpected response shape: object with keys [secret]");
    expect(() => parseCardCreators("token-abc")).toThrow(/shape: string$/);
  });
});
