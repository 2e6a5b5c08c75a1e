import type { Db } from "./database.js";

/** The first card of the product board, whose demo description shows what formatted text can hold. */
export const DESCRIBED_CARD_UUID = "3c4d5e6f-0001-4c00-8c00-000000000001";

const text = (value: string, marks: Record<string, true> = {}) => ({ text: value, ...marks });
const block = (id: string, type: string, children: unknown[], extra: Record<string, unknown> = {}) => ({ type, id, ...extra, children });

/** A card description as the editor stores it: headings, marks, a mention, lists, a to-do and a table. */
function productDescription(ownerId: number, ownerName: string): string {
  const cell = (type: "th" | "td", value: string) => ({ type, children: [{ type: "p", children: [text(value)] }] });
  const row = (type: "th" | "td", values: string[]) => ({ type: "tr", children: values.map((v) => cell(type, v)) });
  return JSON.stringify([
    block("dsc0000001", "h2", [text("Objetivo")]),
    block("dsc0000002", "p", [
      text("Levar o novo fluxo de cadastro para "),
      text("todos os clientes", { bold: true }),
      text(" até o fim do trimestre. Dúvidas com "),
      { type: "a", url: `user:${ownerId}`, id: "mnt00001", children: [text(ownerName)] },
      text("."),
    ]),
    block("dsc0000003", "h3", [text("Etapas")]),
    block("dsc0000004", "p", [text("Revisar os textos das telas")], { indent: 1, listStyleType: "decimal" }),
    block("dsc0000005", "p", [text("Testar com cinco clientes")], { indent: 1, listStyleType: "decimal", listStart: 2 }),
    block("dsc0000006", "p", [text("Publicar para todos")], { indent: 1, listStyleType: "decimal", listStart: 3 }),
    block("dsc0000007", "p", [text("Combinar a data com o suporte")], { indent: 1, listStyleType: "todo", checked: true }),
    block("dsc0000008", "p", [text("Atualizar a central de ajuda", { italic: true })], { indent: 1, listStyleType: "todo", checked: false }),
    block("dsc0000009", "table", [row("th", ["Etapa", "Responsável", "Prazo"]), row("td", ["Textos", ownerName, "Semana 1"]), row("td", ["Testes", "Equipe", "Semana 2"])], {
      colSizes: [0, 0, 0],
    }),
    block("dsc0000010", "p", [text("")]),
  ]);
}

/** Gives a demo card a formatted description, so a new user sees the editor's text at once. */
export function writeDescriptionSeed(db: Db, ownerId: number): void {
  const owner = db.prepare("SELECT name FROM users WHERE id = ?").pluck().get(ownerId) as string;
  db.prepare("UPDATE cards SET content = ? WHERE uuid = ?").run(productDescription(ownerId, owner), DESCRIBED_CARD_UUID);
}
