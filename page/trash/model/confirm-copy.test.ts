import { createInstance } from "i18next";
import enTexts from "../../public/locales/en/translation.json";
import ptTexts from "../../public/locales/pt-BR/translation.json";
import { describe, expect, it } from "vitest";
import { getTrashDeleteConfirmCopy, type TrashConfirmKind } from "./confirm-copy";

function translator(language: "pt-BR" | "en") {
  const resources = language === "pt-BR" ? ptTexts : enTexts;
  const i18n = createInstance();
  void i18n.init({ lng: language, resources: { [language]: { translation: resources } }, initAsync: false });
  return (key: string, options: Record<string, unknown>) => i18n.t(key, options);
}

const pt = translator("pt-BR");
const en = translator("en");

describe("getTrashDeleteConfirmCopy", () => {
  it.each<[TrashConfirmKind, number, boolean, string, string]>([
    ["item", 1, true, 'Excluir "Plano" permanentemente?', "Isso excluirá permanentemente o item e os subitens associados (se aplicável). Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível."],
    ["item", 3, true, "Excluir 3 itens permanentemente?", "Isso excluirá permanentemente os itens e os subitens associados (se aplicável). Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível."],
    ["item", 1, false, 'Excluir "Plano"?', "Isso excluirá o item e os subitens associados (se aplicável). Você e qualquer outra pessoa deixarão de ter acesso a estes itens."],
    ["item", 3, false, "Excluir 3 itens?", "Isso excluirá os itens e os subitens associados (se aplicável). Você e qualquer outra pessoa deixarão de ter acesso a estes itens."],
    ["column", 1, false, 'Excluir "Plano"?', "Isso excluirá a coluna e os itens associados. Você e qualquer outra pessoa deixarão de ter acesso a estes itens."],
    ["column", 2, true, "Excluir 2 colunas permanentemente?", "Isso excluirá permanentemente as colunas e os itens associados. Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível."],
    ["note", 1, true, 'Excluir "Plano" permanentemente?', "Isso excluirá permanentemente a nota. Você e qualquer outra pessoa deixarão de ter acesso a esta nota. Esta ação é irreversível."],
    ["note", 4, false, "Excluir 4 notas?", "Isso excluirá as notas. Você e qualquer outra pessoa deixarão de ter acesso a estas notas."],
    // a count of 0 takes the single texts
    ["note", 0, true, 'Excluir "Plano" permanentemente?', "Isso excluirá permanentemente a nota. Você e qualquer outra pessoa deixarão de ter acesso a esta nota. Esta ação é irreversível."],
  ])("pt-BR %s × %i × permanent %s", (kind, count, permanent, title, description) => {
    expect(getTrashDeleteConfirmCopy(pt, kind, count, "Plano", permanent)).toEqual({ title, description });
  });

  it.each<[TrashConfirmKind, number, boolean, string, string]>([
    ["item", 3, true, "Delete 3 items permanently?", "This will permanently delete the items and their associated subitems (if any). You and everyone else will lose access to these items. This action is irreversible."],
    ["item", 3, false, "Delete 3 items?", "This will delete the items and their associated subitems (if any). You and everyone else will lose access to these items."],
    ["column", 1, false, 'Delete "Plano"?', "This will delete the column and its associated items. You and everyone else will lose access to these items."],
    ["note", 1, true, 'Delete "Plano" permanently?', "This will permanently delete the note. You and everyone else will lose access to this note. This action is irreversible."],
  ])("en %s × %i × permanent %s", (kind, count, permanent, title, description) => {
    expect(getTrashDeleteConfirmCopy(en, kind, count, "Plano", permanent)).toEqual({ title, description });
  });

  it.each([true, false])("keeps the environment's four lines whether permanent (%s) or not", (permanent) => {
    expect(getTrashDeleteConfirmCopy(pt, "environment", 1, "Eventos", permanent).description.split("\n")).toEqual([
      "Isto excluirá o ambiente, bem como:",
      "• Tarefas não atribuídas que só estejam neste ambiente",
      "• Campos personalizados circunscritos a esse ambiente",
      "• Todas as colunas e a estrutura de organização do quadro",
    ]);
    expect(getTrashDeleteConfirmCopy(en, "environment", 2, "", permanent).description.split("\n")).toHaveLength(4);
    expect(getTrashDeleteConfirmCopy(pt, "environment", 2, "", permanent).description).toMatch(/^Isto excluirá os 2 ambientes, bem como:\n/);
  });

  it("cuts the templates before the name goes in, so a name keeps its words", () => {
    expect(getTrashDeleteConfirmCopy(pt, "item", 1, "Plano permanente", false).title).toBe('Excluir "Plano permanente"?');
    expect(getTrashDeleteConfirmCopy(en, "column", 1, "Permanently open", false).title).toBe('Delete "Permanently open"?');
    expect(getTrashDeleteConfirmCopy(pt, "item", 1, "Plano permanente", true).title).toBe('Excluir "Plano permanente" permanentemente?');
  });

  it("reads as permanent when not told, and names nothing without a name", () => {
    expect(getTrashDeleteConfirmCopy(pt, "item", 1).title).toBe('Excluir "" permanentemente?');
  });
});
