import { describe, expect, it } from "vitest";
import { boardAnnouncements, type SpokenDrag, type Translate } from "./drag-announcements";

// the page's wording with its placeholders filled, as the translation files give it
const t: Translate = (_key, { defaultValue, ...values }) => defaultValue.replace(/{{(\w+)}}/g, (_, name: string) => String(values[name]));

const card = (target: SpokenDrag["target"]): SpokenDrag => ({
  kind: "card",
  name: "Revisar contrato",
  from: { column: "A fazer", position: 2, count: 5 },
  target,
});
const column = (target: SpokenDrag["target"]): SpokenDrag => ({ kind: "column", name: "A fazer", from: { column: "A fazer", position: 1, count: 4 }, target });

const inDoing = { column: "Fazendo", position: 1, count: 4 };

describe("the board's drag announcements", () => {
  it.each([
    ["a card off every target", card(null), "onDragOver", 'Card "Revisar contrato" fora das colunas.'],
    ["a card's drag cancelled", card(inDoing), "onDragCancel", 'Movimento cancelado. Card "Revisar contrato" voltou à coluna A fazer, posição 2 de 5.'],
    ["a column picked up", column(null), "onDragStart", "Coluna A fazer pega, posição 1 de 4."],
    ["a column over another's place", column({ column: "Feito", position: 3, count: 4 }), "onDragOver", "Coluna A fazer sobre a posição 3 de 4."],
    ["a column dropped", column({ column: "A fazer", position: 3, count: 4 }), "onDragEnd", "Coluna A fazer solta na posição 3 de 4."],
  ] as const)("%s", (_case, drag, line, text) => {
    const announcements = boardAnnouncements(() => drag, t);
    // the library's own arguments name no gap of the board: the lines read the drag the board describes
    const args = { active: { id: "card-7", data: { current: {} }, rect: { current: { initial: null, translated: null } } }, over: null };
    expect(announcements[line](args as never)).toBe(text);
  });

  it("tells nothing of a drag the board does not describe", () => {
    expect(boardAnnouncements(() => null, t).onDragOver({ active: { id: "x" }, over: null } as never)).toBeUndefined();
  });
});
