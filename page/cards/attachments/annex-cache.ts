// The card's attachment list in the query cache, and the card fields kept in
// step with it (attachments_count, last_annex). The cached value is the plain
// list, newest first, which is also what the environment channel's annex
// events write; the hook derives the cover from it.
import { cancelRefetches } from "../../core/query";
import type { QueryKey } from "@tanstack/react-query";
import type { CardCaches, CardTarget } from "../card-caches";
import { firstImageUrl, isImageAnnex, makeAnnexPlaceholder, toAnnexCover, type Annex, type AnnexCover, type AnnexUploadState } from "./annex-record";

export const ATTACHMENTS_FAMILY = "cardAttachments";
export const cardAttachmentsKey = (cardUuid: string): QueryKey => [ATTACHMENTS_FAMILY, String(cardUuid)];

export interface AnnexCardIds {
  cardId?: number | null;
  cardUuid: string;
}

export const targetOf = (ids: AnnexCardIds): CardTarget => ({ cardId: ids.cardId ?? null, cardUuid: ids.cardUuid });

export const cachedAnnexes = (caches: CardCaches, cardUuid: string): Annex[] | undefined =>
  caches.client.getQueryData<Annex[]>(cardAttachmentsKey(cardUuid));

/** Rewrites the cached list; a card whose list was never loaded starts from an empty one. */
export function writeAnnexes(caches: CardCaches, cardUuid: string, fn: (list: Annex[]) => Annex[]): Annex[] {
  const next = fn(cachedAnnexes(caches, cardUuid) ?? []);
  caches.client.setQueryData(cardAttachmentsKey(cardUuid), next);
  return next;
}

const count = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);

/** Moves the card's attachment counter in every cached copy, never below 0, and sets its cover when given. */
export function patchCardAnnexFields(caches: CardCaches, ids: AnnexCardIds, delta: number, cover?: AnnexCover | null): void {
  caches.patchCardInCaches(targetOf(ids), (card) => ({
    ...card,
    ...(delta !== 0 ? { attachments_count: Math.max(0, count(card.attachments_count) + delta) } : {}),
    ...(cover !== undefined ? { last_annex: cover } : {}),
  }));
}

export interface PreparedAnnex {
  file: File;
  placeholderUuid: string;
  localUrl: string;
  isImage: boolean;
}

/** Draws a queued entry per file before the cached list, in file order, and counts them on the card. */
export async function addAnnexPlaceholders(caches: CardCaches, ids: AnnexCardIds, files: readonly File[]): Promise<PreparedAnnex[]> {
  await cancelRefetches(caches.client, cardAttachmentsKey(ids.cardUuid));
  const placeholders = files.map((file) => makeAnnexPlaceholder(file, URL.createObjectURL(file), true));
  writeAnnexes(caches, ids.cardUuid, (list) => [...placeholders, ...list]);
  const lastImage = placeholders.filter(isImageAnnex).at(-1);
  patchCardAnnexFields(caches, ids, files.length, lastImage ? toAnnexCover(lastImage) : undefined);
  return placeholders.map((p, i) => ({ file: files[i]!, placeholderUuid: p.uuid, localUrl: p._localBlobUrl!, isImage: isImageAnnex(p) }));
}

/** Merges page-only fields (queued, progress) into one cached entry. */
export function setAnnexUploadState(caches: CardCaches, cardUuid: string, placeholderUuid: string, fields: AnnexUploadState): void {
  const list = cachedAnnexes(caches, cardUuid);
  if (!list?.some((a) => a.uuid === placeholderUuid)) return;
  writeAnnexes(caches, cardUuid, (items) => items.map((a) => (a.uuid === placeholderUuid ? { ...a, ...fields } : a)));
}

export const coverOfList = (list: readonly Annex[]): AnnexCover | null => firstImageUrl(list);
