import { describe, expect, it } from "vitest";
import { mergeKeepingFocused, rowStateOf } from "./details/row-state";
import { fieldFormComplaint, type FieldForm } from "./manage/field-form";
import { fieldStateOf } from "./manage/field-states";
import { uploadedFileIdOf } from "./input-api";
import type { InputCard, InputContent } from "./input-records";
import { subtaskValueOf } from "./subtasks/subtask-columns";
import type { ChildRow } from "../../cards";

const form = (over: Partial<FieldForm>): FieldForm => ({ name: "Campo", type: "text", relationEnvironmentId: null, options: [], ...over });
const option = (content: string) => ({ key: content || "blank", content, color: "#123456" });

describe("the field dialog's checks, in their order", () => {
  it.each<[string, Partial<FieldForm>, string | null]>([
    ["no type", { type: "", options: [option("")] }, "Selecione um tipo para o campo!"],
    ["a relation without an environment", { type: "relation" }, "Selecione um ambiente"],
    ["a select with a blank option", { type: "select", options: [option("Sim"), option("  ")] }, "Todas as opções precisam ter valores!"],
    ["a select whose options all have text", { type: "select", options: [option("Sim")] }, null],
    // options left from a select do not stop another type
    ["a text field with blank options left over", { type: "text", options: [option("")] }, null],
    ["a relation with its environment", { type: "relation", relationEnvironmentId: 2 }, null],
  ])("%s", (_case, over, complaint) => expect(fieldFormComplaint(form(over))?.text ?? null).toBe(complaint));
});

describe("row state", () => {
  const content = (id: number, field: number, text: string) => ({ id, input_card_id: field, content: text });

  it("a refresh replaces the values but never the one being typed", () => {
    const before = rowStateOf([content(1, 10, "digitando"), content(2, 11, "velho")], []).values;
    const after = rowStateOf([content(1, 10, "do serviço"), content(2, 11, "novo")], []).values;
    const merged = mergeKeepingFocused(before, after, new Set([10]));
    expect(merged[10]!.content).toBe("digitando");
    expect(merged[11]!.content).toBe("novo");
    expect(rowStateOf([{ id: 3, input_card_id: 10, content: "x", read_only: "true" }], []).values[10]!.read_only).toBe(false);
  });

  it("takes the listed files, else each value's own, under their field", () => {
    const own = { id: 5, input_card_id: 12, content: "null", upload_file: { id: 9, path: "files/a/b.pdf", name: "b.pdf" } };
    expect(rowStateOf([own], []).files).toMatchObject([{ id: 9, input_card_id: 12, extension: "pdf" }]);
    expect(rowStateOf([own], [{ upload_files_id: 7, input_id: 13, path: "files/c/d.png", name: "d.png" }]).files).toMatchObject([{ id: 7, input_card_id: 13 }]);
  });
});

describe("a field's place and an uploaded file's id", () => {
  it.each([
    [{ hide: 1 as const, view_option: "ONLY_CARD" as const }, "hidden"],
    [{ hide: 0 as const, view_option: "ONLY_CARD" as const }, "card"],
    [{ hide: 0 as const, view_option: "ONLY_DETAIL" as const }, "details"],
    [{ hide: 0 as const, view_option: "" as const }, "both"],
  ])("%j is %s", (field, state) => expect(fieldStateOf(field)).toBe(state));

  it.each<[unknown[], number | null]>([
    [[{ upload_files_id: 4, file: { id: 9 } }], 4],
    [[{ file: { uploaded_file_id: 0, id: 8 } }], 8],
    [[{ data: { file: { id: 6 } } }], 6],
    [[{ message: "ok" }, { file: { id: 3 } }], 3],
    [[{ content: { upload_files_id: "x" } }, {}], null],
  ])("the id of %j is %s", (answers, id) => expect(uploadedFileIdOf(...answers)).toBe(id));
});

describe("a subtask's value in the subtask table", () => {
  const field = { id: 7, name: "Campanha", type: "relation" } as InputCard;
  const row = (entry: Record<string, unknown> | null) => ({ id: 3, inputs: entry ? [{ input_card_id: 7, type: "relation", ...entry }] : [] }) as ChildRow;
  it.each<[string, Record<string, unknown> | null, Partial<InputContent>]>([
    ["no value yet", null, { id: 0, content: "null", relation_card_id: null, relation_card: null, read_only: false }],
    ["a related card the reader sees", { content_id: 12, content: "null", relation_card_id: 9, relation_card: { title: "Peça", uuid: "u9" } }, { id: 12, relation_card_id: 9, relation_card: { title: "Peça", uuid: "u9" } }],
    ["a related card named by id alone", { content_id: 12, content: "null", relation_card_id: 9, relation_card: null }, { id: 12, relation_card_id: 9, relation_card: null }],
    ["a locked value", { content_id: 4, content: "x", read_only: true }, { id: 4, content: "x", read_only: true }],
  ])("%s", (_case, entry, expected) => expect(subtaskValueOf(row(entry), field)).toMatchObject(expected));
});
