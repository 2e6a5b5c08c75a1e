import "fake-indexeddb/auto";
import { afterEach, describe, expect, it } from "vitest";
import { LocalDatabase, generateUuid, toLocalRow } from "../../core/db";
import type { PendingAction } from "../../outbox";
import { resolveActionNames } from "./action-names";
import { failureDescription, failureTitle } from "./failure-texts";
import { summarise } from "./outbox-summary";

function action(entity: string, op: string, fields: Omit<Partial<PendingAction>, "payload"> & { payload?: Record<string, unknown> } = {}): PendingAction {
  return {
    id: generateUuid(),
    entity,
    entityId: "7",
    type: "update",
    previousState: null,
    status: "failed",
    chainKey: `${entity}:7`,
    seq: 1,
    createdAt: 0,
    error: "O servidor teve um problema. Tenta de novo em instantes.",
    ...fields,
    payload: { op, ...fields.payload },
  };
}

const REASON = ". O servidor teve um problema. Tenta de novo em instantes.";

describe("failure titles", () => {
  it.each([
    ["cards", "create", "Tarefa", 'Erro ao criar "Tarefa"'],
    ["cards", "due-date", null, "Erro ao alterar o prazo de card"],
    ["cards", "comment-create", null, "Erro ao comentar em card"],
    ["cards", "move", null, "Erro ao mover"],
    ["cards", "something-new", null, "Erro ao concluir a ação em card"],
    ["pipelines", "hide", null, "Erro ao alterar a visibilidade de coluna"],
    ["pipelines", "reorder", "A fazer", 'Erro ao reordenar a coluna "A fazer"'],
    ["pipelines", "rename", null, "Erro ao concluir a ação em coluna"],
  ])("%s %s named %j: %s", (entity, op, name, title) => {
    expect(failureTitle(action(entity, op), { name })).toBe(title);
  });
});

describe("failure descriptions", () => {
  it("names the changed fields of a card update against its previous state", () => {
    const edit = action("cards", "update", { payload: { title: "Novo", priority: "Alta", description: "" }, previousState: { title: "Velho", priority: "Baixa", description: null } });
    expect(failureDescription(edit, { name: "Novo" })).toBe(`Não foi possível editar o título e a prioridade de "Novo"${REASON}`);
    const three = action("cards", "update", { payload: { title: "B", dueDate: "2026-01-02", pipelineId: 9 }, previousState: { title: "A", due_date: null, pipeline_id: 3 } });
    expect(failureDescription(three)).toBe(`Não foi possível editar o título, o prazo e a coluna do card${REASON}`);
    expect(failureDescription(action("cards", "update", { payload: { title: "B" } }))).toBe(`Não foi possível editar o card${REASON}`);
  });

  it.each([
    ["cards", "create", { name: "Tarefa", columnName: "A fazer" }, 'Não foi possível criar o card "Tarefa" em "A fazer"'],
    ["cards", "create", {}, "Não foi possível criar o card"],
    ["cards", "delete", { name: "X" }, 'Não foi possível excluir o card "X"'],
    ["cards", "move-environment", {}, "Não foi possível mover o card de ambiente"],
    ["cards", "label-remove", { name: "X" }, 'Não foi possível remover uma etiqueta de "X"'],
    ["cards", "comment-delete", {}, "Não foi possível salvar um comentário em um card"],
    ["cards", "bulk", { name: "X" }, "Não foi possível concluir a ação em lote"],
    ["pipelines", "hide", {}, "Não foi possível alterar a visibilidade da coluna"],
    ["pipelines", "delete", { name: "Feito" }, 'Não foi possível excluir a coluna "Feito"'],
    ["pipelines", "update", {}, "Não foi possível salvar as alterações da coluna"],
    ["labels", "create", {}, "Não foi possível concluir a ação"],
  ])("%s %s %j", (entity, op, names, sentence) => {
    expect(failureDescription(action(entity, op), names)).toBe(sentence + REASON);
  });

  it("cuts a long name, in the title and the sentence", () => {
    const long = "Relatório ".repeat(500);
    const cut = `"${long.slice(0, 59).trimEnd()}…"`;
    expect(failureTitle(action("cards", "update"), { name: long })).toBe(`Erro ao editar ${cut}`);
    expect(failureDescription(action("cards", "delete"), { name: long })).toBe(`Não foi possível excluir o card ${cut}${REASON}`);
  });

  it("shows a technical stored error as the plain text, capitalised", () => {
    expect(failureDescription(action("cards", "status", { error: "AxiosError: Request failed with status code 403" }))).toBe(
      "Não foi possível atualizar o status do card. Você não tem permissão para fazer isso.",
    );
    expect(failureDescription(action("cards", "status", { error: "alguns dados não são válidos." }))).toBe("Não foi possível atualizar o status do card. Alguns dados não são válidos.");
  });
});

describe("object names from the local tables", () => {
  let db: LocalDatabase | undefined;
  afterEach(async () => {
    await db?.delete();
  });

  it("prefers the local row over the payload and names a created card's column", async () => {
    db = new LocalDatabase(`names-${generateUuid()}`);
    await db.open();
    const cardUuid = generateUuid();
    const columnUuid = generateUuid();
    await db.table("cards").bulkPut([toLocalRow({ id: 7, uuid: cardUuid, title: "Do banco" }), toLocalRow({ id: 8, uuid: generateUuid(), title: "Pelo id" })]);
    await db.table("pipelines").put(toLocalRow({ id: 3, uuid: columnUuid, name: "A fazer" }));
    expect(await resolveActionNames(db, { ...action("cards", "create", { payload: { title: "Do payload", pipelineId: columnUuid } }), entityId: cardUuid })).toEqual({
      name: "Do banco",
      columnName: "A fazer",
    });
    expect(await resolveActionNames(db, { ...action("cards", "status"), entityId: "8" })).toEqual({ name: "Pelo id", columnName: null });
    expect(await resolveActionNames(db, { ...action("pipelines", "hide"), entityId: columnUuid })).toEqual({ name: "A fazer", columnName: null });
    expect(await resolveActionNames(db, { ...action("cards", "status", { payload: { name: "  Só no payload " } }), entityId: "temp-1" })).toEqual({ name: "Só no payload", columnName: null });
  });
});

describe("outbox summary", () => {
  it("counts the settled actions and blocks on the failed one with the lowest seq", () => {
    const rows = [
      action("cards", "status", { status: "done", seq: 1 }),
      action("cards", "status", { status: "failed", seq: 5 }),
      action("cards", "status", { status: "failed", seq: 3 }),
      action("cards", "status", { status: "canceled", seq: 2 }),
      action("cards", "status", { status: "pending", seq: 6 }),
    ];
    const summary = summarise(rows);
    expect([summary.total, summary.resolved, summary.blocking?.seq]).toEqual([5, 2, 3]);
    expect(summarise([])).toEqual({ total: 0, resolved: 0, blocking: null });
  });
});
