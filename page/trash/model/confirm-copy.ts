// The texts of every dialog that deletes into the trash or out of it. Moving
// something to the trash is not for good, so those texts drop the words
// "permanent…" and the irreversible sentence. The templates are cut before
// the name is filled in, so a name such as "Plano permanente" keeps its words.

export type TrashConfirmKind = "item" | "environment" | "column" | "note";

export interface TrashConfirmCopy {
  title: string;
  description: string;
}

type Translate = (key: string, options: Record<string, unknown>) => string;

const ROOTS: Readonly<Record<TrashConfirmKind, string>> = {
  item: "trash_confirm_delete_item",
  environment: "trash_confirm_delete_environment",
  column: "trash_confirm_delete_column",
  note: "trash_confirm_delete_note",
};

const DEFAULTS: Readonly<Record<string, string>> = {
  trash_confirm_delete_item_title_single: 'Excluir "{{name}}" permanentemente?',
  trash_confirm_delete_item_title_bulk: "Excluir {{count}} itens permanentemente?",
  trash_confirm_delete_item_description_single:
    "Isso excluirá permanentemente o item e os subitens associados (se aplicável). Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível.",
  trash_confirm_delete_item_description_bulk:
    "Isso excluirá permanentemente os itens e os subitens associados (se aplicável). Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível.",
  trash_confirm_delete_column_title_single: 'Excluir "{{name}}" permanentemente?',
  trash_confirm_delete_column_title_bulk: "Excluir {{count}} colunas permanentemente?",
  trash_confirm_delete_column_description_single:
    "Isso excluirá permanentemente a coluna e os itens associados. Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível.",
  trash_confirm_delete_column_description_bulk:
    "Isso excluirá permanentemente as colunas e os itens associados. Você e qualquer outra pessoa deixarão de ter acesso a estes itens. Esta ação é irreversível.",
  trash_confirm_delete_environment_title_single: 'Excluir "{{name}}" permanentemente?',
  trash_confirm_delete_environment_title_bulk: "Excluir {{count}} ambientes permanentemente?",
  trash_confirm_delete_environment_description_single:
    "Isto excluirá o ambiente, bem como:\n• Tarefas não atribuídas que só estejam neste ambiente\n• Campos personalizados circunscritos a esse ambiente\n• Todas as colunas e a estrutura de organização do quadro",
  trash_confirm_delete_environment_description_bulk:
    "Isto excluirá os {{count}} ambientes, bem como:\n• Tarefas não atribuídas que só estejam nestes ambientes\n• Campos personalizados circunscritos a esses ambientes\n• Todas as colunas e as estruturas de organização dos quadros",
  trash_confirm_delete_note_title_single: 'Excluir "{{name}}" permanentemente?',
  trash_confirm_delete_note_title_bulk: "Excluir {{count}} notas permanentemente?",
  trash_confirm_delete_note_description_single:
    "Isso excluirá permanentemente a nota. Você e qualquer outra pessoa deixarão de ter acesso a esta nota. Esta ação é irreversível.",
  trash_confirm_delete_note_description_bulk:
    "Isso excluirá permanentemente as notas. Você e qualquer outra pessoa deixarão de ter acesso a estas notas. Esta ação é irreversível.",
};

const removeWord = (text: string, word: string) => text.replace(new RegExp(`\\s*\\b${word}\\b\\s*`, "giu"), " ");
const removeSentence = (text: string, sentence: string) =>
  text.replace(new RegExp(sentence.replace(/[.*+?^${}()|[\]\\]/g, "\\$&"), "giu"), "");

function cutTitle(template: string): string {
  let title = template;
  for (const word of ["permanentemente", "permanently"]) title = removeWord(title, word);
  return title.trim().replace(/\s+\?$/u, "?");
}

function cutDescription(template: string): string {
  let description = template;
  for (const word of ["permanentemente", "permanente", "permanently", "permanent"]) description = removeWord(description, word);
  for (const sentence of ["Esta ação é irreversível.", "This action is irreversible."]) description = removeSentence(description, sentence);
  return description.trim().replace(/\s{2,}/gu, " ");
}

/**
 * {title, description} of a delete confirmation. Permanent (the default) is
 * the trash page's delete for good; false is a move into the trash.
 * Templates are read raw (no interpolation), cut, then filled.
 */
export function getTrashDeleteConfirmCopy(t: Translate, kind: TrashConfirmKind, count: number, name?: string, permanent = true): TrashConfirmCopy {
  const form = count > 1 ? "bulk" : "single";
  const titleKey = `${ROOTS[kind]}_title_${form}`;
  const descriptionKey = `${ROOTS[kind]}_description_${form}`;
  const raw = (key: string) => t(key, { defaultValue: DEFAULTS[key], interpolation: { skipOnVariables: true }, skipInterpolation: true });
  let title = raw(titleKey);
  let description = raw(descriptionKey);
  if (!permanent) {
    title = cutTitle(title);
    description = cutDescription(description);
  }
  const values: Record<string, string> = { name: name ?? "", count: String(count) };
  const fill = (template: string) => template.replace(/\{\{\s*(name|count)\s*\}\}/gu, (_match, field: string) => values[field] ?? "");
  return { title: fill(title), description: fill(description) };
}
