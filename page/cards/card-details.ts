// The details of one card: read from the service with its newest history and
// comments, stored whole locally, and shown from the local copy first.
import { useEffect } from "react";
import { keepPreviousData, useQuery, type QueryClient } from "@tanstack/react-query";
import { fetchCardDetails } from "./card-api";
import { isUsableUuid, type CardDetails } from "./card-record";
import type { CardIdentities } from "./card-identity";
import type { LocalCardRows } from "./local-rows";
import { DETAILS_FAMILY, type CardCaches } from "./card-caches";
import { COMMENT_PAGE_SIZE, seedNewestComments } from "./comments/comment-list-cache";
import { cardCommentsKey } from "./comments/comment-record";
import { rewriteCardHistory } from "./history/history-cache";

const FRESH_MS = 5 * 60 * 1000;

export interface CardDetailsDeps {
  client: QueryClient;
  rows: LocalCardRows;
  identities: CardIdentities;
  caches?: Pick<CardCaches, "findCopies">;
}

export const detailsKey = (uuid: string) => [DETAILS_FAMILY, uuid.trim()] as const;

/**
 * Details made of a card's list form (a board tile or its local row): the card
 * itself, with no fields, files or breadcrumb until the service sends them.
 */
export function detailsFromListCard(card: Record<string, unknown>): CardDetails {
  return { card: card as CardDetails["card"], environment: null, environment_inputs: [], content_inputs: [], files: [], breadcrumb: [] };
}

export function createCardDetails({ client, rows, identities, caches }: CardDetailsDeps) {
  /**
   * The details bring the newest page of comments. Without its cursor (an
   * older answer) a full page may have older ones behind it: the list is then
   * read again as soon as it is shown.
   */
  function seedComments(cardId: number | string, comments: unknown[], nextCursor: string | null | undefined) {
    const key = cardCommentsKey(cardId);
    const cached = client.getQueryData(key);
    const known = nextCursor !== undefined || comments.length < COMMENT_PAGE_SIZE;
    client.setQueryData(key, seedNewestComments(cached, comments, nextCursor ?? null), known || cached !== undefined ? undefined : { updatedAt: 0 });
  }

  /**
   * The details carry the newest history entries; the cached list may hold
   * pushed ones this read predates and older ones read in full. Every entry of
   * either stays, once.
   */
  function seedHistory(cached: unknown, seed: unknown[]): unknown[] {
    if (!Array.isArray(cached)) return seed;
    const idOf = (entry: unknown) => {
      const e = entry as { id?: unknown; history_id?: unknown } | null;
      return String(e?.id ?? e?.history_id ?? "");
    };
    const seen = new Set(seed.map(idOf));
    return [...seed, ...cached.filter((entry) => !seen.has(idOf(entry)))];
  }

  async function loadCardDetails(uuid: string): Promise<CardDetails> {
    const details = await fetchCardDetails(uuid, { include: ["history", "comments"], history_limit: 5, comments_limit: 20 });
    identities.learnCard(details.card);
    const history = details.history?.data;
    if (history) rewriteCardHistory(client, uuid, (cached) => seedHistory(cached, history));
    const comments = details.comments?.data;
    if (comments && details.card.id !== undefined) seedComments(details.card.id, comments, details.comments?.next_cursor);
    void rows.storeCardDetails(details);
    return details;
  }

  /** The card as a board or the local database last held it, when no whole details were ever stored. */
  async function listFormOf(uuid: string): Promise<CardDetails | undefined> {
    const cached = caches?.findCopies({ cardUuid: uuid }).list;
    if (cached && cached.uuid === uuid) return detailsFromListCard(cached);
    const row = await rows.readCardRow(uuid);
    return row ? detailsFromListCard(row) : undefined;
  }

  /**
   * Fills an empty details entry from the local copy (the stored details, else
   * the card's list form), stamped as old so that it is refetched at once.
   * Answers whether it did.
   */
  async function seedDetailsFromLocal(uuid: string): Promise<boolean> {
    const key = detailsKey(uuid);
    if (client.getQueryData(key) !== undefined) return false;
    try {
      const stored = (await rows.readCardDetails(uuid.trim())) ?? (await listFormOf(uuid.trim()));
      if (stored === undefined || client.getQueryData(key) !== undefined) return false;
      client.setQueryData(key, stored, { updatedAt: 0 });
      return true;
    } catch {
      return false;
    }
  }

  function prefetchCardDetails(uuid: string): Promise<void> {
    if (!isUsableUuid(uuid)) return Promise.resolve();
    return client.prefetchQuery({ queryKey: detailsKey(uuid), queryFn: () => loadCardDetails(uuid), staleTime: FRESH_MS, retry: false });
  }

  const notFound = (error: unknown) => /404|not found/i.test(String((error as Error)?.message ?? error));

  function useCardDataV2(uuid: string | null | undefined, options: { enabled?: boolean } = {}) {
    const trimmed = (uuid ?? "").trim();
    const usable = isUsableUuid(trimmed);
    useEffect(() => {
      if (usable) void seedDetailsFromLocal(trimmed);
    }, [usable, trimmed]);
    return useQuery({
      queryKey: detailsKey(trimmed),
      queryFn: () => loadCardDetails(trimmed),
      enabled: usable && options.enabled !== false,
      placeholderData: keepPreviousData,
      staleTime: FRESH_MS,
      refetchOnWindowFocus: false,
      retry: (count, error) => count < 1 && !notFound(error),
    });
  }

  return { loadCardDetails, seedDetailsFromLocal, prefetchCardDetails, useCardDataV2 };
}
