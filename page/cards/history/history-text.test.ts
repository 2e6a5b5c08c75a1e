import { beforeAll, describe, expect, it } from "vitest";
import { i18n, translationsReady } from "../../core/translations";
import { historyWindow } from "./CardHistoryList";
import { isListedEntry, looksLikeUuid, parseHistory, type CardHistoryEntry } from "./history-record";
import { historyEntryLine, historyEntryText } from "./history-text";

beforeAll(async () => {
  await translationsReady;
  await i18n.changeLanguage("pt-BR");
});

const entry = (e: Record<string, unknown>): CardHistoryEntry => parseHistory([{ id: 1, ...e }])[0]!;
const t = (...args: Parameters<typeof i18n.t>) => i18n.t(...args);

describe("the sentence of a history entry", () => {
  it.each([
    [{ type: "created_by_recurrence", field: "whatever" }, "Criado automaticamente por tarefa recorrente"],
    [{ type: "created", field: "title", new_value: "Nova" }, "Tarefa criada"],
    [{ type: "created", field: "assigned_user_name", new_value: "Ana" }, "Adicionou Ana como responsável"],
    [{ type: "add", field: "responsible", new_value: "Ana" }, "Adicionou Ana como responsável"],
    [{ type: "add", field: "subtask", subtask_title: "Revisar", new_value: "x" }, "Adicionou uma subtarefa: Revisar"],
    [{ type: "add", field: "card" }, "Item restaurado"],
    [{ type: "add", field: "label", new_value: "Bug" }, "Adicionou uma etiqueta: Bug"],
    [{ type: "add", field: "comment", new_value: "oi" }, "Adicionou um comentário"],
    [{ type: "add", field: "checklist", new_value: "Item" }, "Adicionou um item à checklist: Item"],
    [{ type: "update", field: "content", field_label: "Descrição" }, "Alterou o conteúdo: Descrição"],
    [{ type: "update", field: "title", old_value: "A", new_value: "B" }, "Alterou o título 'A' para 'B'"],
    [{ type: "alter", changes: { field: "title", old_value: "A", new_value: "B" } }, "Alterou o título 'A' para 'B'"],
    [{ type: "remove", field: "label", new_value: "Bug" }, "Removeu a etiqueta: Bug"],
    [{ type: "remove", field: "responsible", new_value: "Ana" }, "Removeu o responsável: Ana"],
    [{ type: "remove", field: "card", changes: { new: "trashed" } }, "Moveu a tarefa para a lixeira"],
    [{ type: "remove", field: "card", new_value: "Antiga" }, "Removeu a tarefa: Antiga"],
    [{ type: "alter", field: "status", new_value: "Concluída" }, "Alterou o status para: Concluída"],
    [{ type: "alter", field: "due_date", old_value: "01/01", new_value: "02/01" }, "Alterou a data de entrega de '01/01' para '02/01'"],
    [{ type: "move", field: "pipeline_id", new_value: "Feito" }, "Moveu a tarefa para: Feito"],
    [{ type: "field_changed", field: "x", field_label: "Prioridade", old_value: "Vazio", new_value: "Alta" }, "Preencheu o campo Prioridade: Alta"],
    [{ type: "field_changed", field: "x", field_label: "Prioridade", new_value: "Alta" }, "Preencheu o campo Prioridade: Alta"],
    [{ type: "field_changed", field: "x", field_label: "Prioridade", old_value: "Baixa", new_value: "Alta" }, "Alterou o campo Prioridade de 'Baixa' para 'Alta'"],
  ])("%j reads %s", (e, text) => {
    expect(historyEntryText(entry(e), t as never)).toBe(text);
  });

  it.each([
    [{ type: "update", field: "priority", description: "Prioridade trocada" }, "Prioridade trocada"],
    [{ type: "update", field: "priority" }, "Atualizou o card"],
    [{ type: "alter", field: "subtask", new_value: "Revisar", description: "Concluiu a subtarefa: Revisar" }, "Concluiu a subtarefa: Revisar"],
    [{ type: "remove", field: "checklist", new_value: "Comprar", description: "Removeu o item da checklist: Comprar" }, "Removeu o item da checklist: Comprar"],
  ])("an entry without a sentence shows its description, else the generic text", (e, text) => {
    expect(historyEntryText(entry(e), t as never)).toBeUndefined();
    expect(historyEntryLine(entry(e), t as never)).toBe(text);
  });

  it("lists the kinds the tab shows, and entries with changes", () => {
    expect(["alter", "add", "created_by_recurrence", "move"].map((type) => isListedEntry(entry({ type })))).toEqual([true, true, true, true]);
    expect(isListedEntry(entry({ type: "update" }))).toBe(false);
    expect(isListedEntry(entry({ type: "update", changes: { field: "title" } }))).toBe(true);
  });

  it.each([["undefined"], ["null"], ["short-id"], [null]])("never asks about the uuid %s", (uuid) => {
    expect(looksLikeUuid(uuid)).toBe(false);
  });
});

describe("the window of the history tab", () => {
  const entries = (n: number) => Array.from({ length: n }, (_, i) => entry({ type: "add", field: "comment", id: i + 1 }));

  it("offers the entries the details counted before anything is fetched", () => {
    const w = historyWindow(entries(5), "desc", 5, false, 12);
    expect(w).toMatchObject({ hidden: 7, canLess: false });
    expect(w.visible).toHaveLength(5);
  });

  it("shows the newest at the end in oldest-first order, the first ones otherwise", () => {
    const list = entries(8);
    expect(historyWindow(list, "asc", 5, true, 8).visible.map((e) => e.id)).toEqual([4, 5, 6, 7, 8]);
    expect(historyWindow(list, "desc", 5, true, 8).visible.map((e) => e.id)).toEqual([1, 2, 3, 4, 5]);
  });

  it("after the full fetch counts only what the list holds", () => {
    expect(historyWindow(entries(12), "desc", 15, true, 40)).toMatchObject({ hidden: 0, canLess: true });
  });
});
