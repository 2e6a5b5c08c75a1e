// A card's field value changes: the card's copies take the change at once
// through the cards' write primitive (its `inputs`, and the details' values
// and files), and the outbox sends it; a refusal puts everything back.
import { cardWrites, type CardPatch, type QueryChange } from "../../cards";
import { queryClient } from "../../core/query";
import { createInputDataFile, deleteInputContent, deleteUploadedFile, getCardInputs, uploadInputFile, uploadedFileIdOf } from "./input-api";
import type { CardInputValue, InputCard, InputFile } from "./input-records";
import { hasValue, normalizeInputType, TEXT_LIKE_TYPES } from "./input-types";
import { mergeInputValue } from "./input-values";
import { formatCurrency } from "./currency";

type Obj = Record<string, unknown>;
const asObj = (value: unknown): Obj | null => (value !== null && typeof value === "object" && !Array.isArray(value) ? (value as Obj) : null);

export interface CardOfValue {
  id: number;
  uuid: string | null;
}

export interface InputValueChange {
  field: InputCard;
  card: CardOfValue;
  /** The card's content for the field; 0 without. */
  contentId: number;
  value: string;
  optionId?: number | null;
  optionText?: string | null;
  optionColor?: string | null;
  relationCardId?: number | null;
  relationEnvironmentId?: number | null;
  relationTitle?: string | null;
  currencyCode?: string | null;
  countryCode?: string | null;
  language?: string;
}

const positive = (n: number | null | undefined) => (typeof n === "number" && Number.isFinite(n) && n > 0 ? n : null);

const isDetailsOf = (data: unknown, card: CardOfValue) => {
  const id = Number(asObj(asObj(data)?.card)?.id);
  return id === card.id;
};

/** Rewrites the details' value of the field (or adds one); `removed` leaves it with no value. */
function contentChange(change: InputValueChange, sent: string, removed: boolean): QueryChange {
  return [
    ["cardDataV2"],
    (data) => {
      if (!isDetailsOf(data, change.card)) return data;
      const details = data as Obj;
      const list = Array.isArray(details.content_inputs) ? (details.content_inputs as Obj[]) : [];
      const own = (c: Obj) => (change.contentId > 0 && Number(c.id) === change.contentId) || Number(c.input_card_id) === change.field.id;
      const values = {
        content: removed ? "null" : sent,
        option_select_id: removed ? null : (change.optionId ?? null),
        option_select: removed || !change.optionId ? null : { content: change.optionText ?? "", color: change.optionColor ?? null },
        relation_card_id: removed ? null : (change.relationCardId ?? null),
        relation_environment_id: removed ? null : (change.relationEnvironmentId ?? null),
        relation_card: removed || !change.relationCardId ? null : { title: change.relationTitle ?? "" },
        currency_code: change.currencyCode ?? null,
        country_code: change.countryCode ?? null,
      };
      if (list.some(own)) return { ...details, content_inputs: list.map((c) => (own(c) ? { ...c, ...values } : c)) };
      if (removed) return data;
      return {
        ...details,
        content_inputs: [...list, { id: change.contentId > 0 ? change.contentId : -Date.now(), input_card_id: change.field.id, read_only: false, upload_file: null, ...values }],
      };
    },
  ];
}

const cardInputs = (card: { inputs?: unknown }) => (Array.isArray(card.inputs) ? (card.inputs as CardInputValue[]) : []);

/**
 * Saves one value. An emptied select, relation, date or date-time value whose
 * content exists is removed instead of written. Answers when the service has
 * it; rejects (everything put back) when it is refused.
 */
export async function saveInputValue(change: InputValueChange): Promise<void> {
  const type = normalizeInputType(change.field.type);
  const value = change.value.trim();
  const empty = !hasValue(value);
  const relationCardId = positive(change.relationCardId);
  const relationEnvironmentId = positive(change.relationEnvironmentId);
  const optionId = positive(change.optionId);
  const textLike = TEXT_LIKE_TYPES.has(type);
  const removing = !textLike && empty && optionId === null && relationCardId === null && change.contentId > 0;
  const sent = empty && textLike ? "null" : value;
  const display =
    type === "select" ? (change.optionText ?? "") : type === "relation" ? (change.relationTitle ?? "") : type === "currency" ? formatCurrency(sent, change.currencyCode, change.language) : sent;
  const changed: CardInputValue = {
    name: change.field.name,
    type,
    value: removing ? "null" : display,
    input_card_id: change.field.id,
    sort: change.field.sort,
    color: type === "select" ? (change.optionColor ?? null) : type === "relation" ? change.field.color : null,
  };
  const patch = (card: { inputs?: unknown }): CardPatch => ({ inputs: mergeInputValue(cardInputs(card), changed, change.language) } as CardPatch);
  const details = contentChange({ ...change, optionId, relationCardId, relationEnvironmentId }, sent, removing);
  const invalidate = change.card.uuid ? [["cardDataV2", change.card.uuid]] : [];
  if (removing) {
    try {
      await cardWrites.direct({ cards: [{ id: change.card.id }], patch, changes: [details], send: () => deleteInputContent(change.contentId) });
    } finally {
      for (const queryKey of [["cardDataV2"], ["environment-board"], ["pipeline-cards-by-column"]]) void queryClient.invalidateQueries({ queryKey });
    }
    return;
  }
  const handle = await cardWrites.write({
    card: { id: change.card.id, ...(change.card.uuid ? { uuid: change.card.uuid } : {}) },
    patch,
    changes: [details],
    invalidate,
    send: {
      op: "input-value",
      cardId: change.card.id,
      content: sent,
      optionSelectId: optionId,
      inputCardId: change.field.id,
      contentId: change.contentId > 0 ? change.contentId : 0,
      relationCardId,
      relationEnvironmentId,
      currencyCode: change.currencyCode ?? null,
      countryCode: change.countryCode ?? null,
    },
  });
  await handle.answer;
}

/** Stores a file and attaches it to the card's field; answers the new file. */
export async function attachInputFile(file: File, field: InputCard, card: CardOfValue, contentId: number): Promise<InputFile> {
  if (!card.uuid) throw new Error("card without uuid");
  const uploaded = await uploadInputFile(file);
  const answer = await createInputDataFile({
    path: uploaded.file.path,
    name: uploaded.file.name,
    extension: uploaded.file.extension,
    input_card_id: field.id,
    content_inputs_id: contentId > 0 ? contentId : 0,
    uuid_card: card.uuid,
    file_size_bytes: file.size,
  });
  let id = uploadedFileIdOf(answer, uploaded);
  if (id === null) {
    const fresh = await getCardInputs(card.id);
    id = fresh.files.find((f) => f.input_card_id === field.id && f.path === uploaded.file.path && f.name === uploaded.file.name)?.id ?? null;
  }
  const url = asObj(asObj(answer)?.file)?.url;
  const stored: InputFile = {
    id,
    input_card_id: field.id,
    path: uploaded.file.path,
    name: uploaded.file.name,
    extension: uploaded.file.extension,
    type: file.type || null,
    url: typeof url === "string" ? url : null,
    size: file.size,
  };
  refreshCardQueries();
  return stored;
}

/** The card's lists (not the open details, which the row keeps) are read again where shown. */
function refreshCardQueries() {
  for (const queryKey of [["environment-board"], ["pipeline-cards-by-column"], ["pipelines-cards"]]) void queryClient.invalidateQueries({ queryKey, refetchType: "active" });
}

/** Deletes an attached file; a failed delete is tried once more with the id a fresh read gives, when it differs. */
export async function removeInputFile(file: InputFile, card: CardOfValue): Promise<void> {
  const lookUp = async () => (await getCardInputs(card.id)).files.find((f) => f.path === file.path && f.name === file.name)?.id ?? null;
  const id = file.id ?? (await lookUp());
  if (id === null) throw new Error("Arquivo inválido para exclusão");
  try {
    await deleteUploadedFile(id);
  } catch (error) {
    const again = await lookUp().catch(() => null);
    if (again === null || again === id) throw error;
    await deleteUploadedFile(again);
  } finally {
    refreshCardQueries();
  }
}
