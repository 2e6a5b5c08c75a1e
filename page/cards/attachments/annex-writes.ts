// Upload, delete and reorder of a card's attachments: each draws its change in
// the cache first and leaves list and counters as they were when it fails
// (the delete and the reorder through the card write primitive's direct path).
import { cancelRefetches } from "../../core/query";
import { apiErrorStatus } from "../../core/api";
import type { CardCaches } from "../card-caches";
import type { CardWrites } from "../card-write";
import type { AnnexUploadAnswer, UploadAnnexOptions } from "./annex-api";
import { isImageAnnex, makeAnnexPlaceholder, normalizeAnnex, toAnnexCover, type Annex } from "./annex-record";
import {
  addAnnexPlaceholders,
  cachedAnnexes,
  cardAttachmentsKey,
  coverOfList,
  patchCardAnnexFields,
  setAnnexUploadState,
  writeAnnexes,
  type AnnexCardIds,
  type PreparedAnnex,
} from "./annex-cache";

export const CARD_UUID_REQUIRED_UPLOAD = "cardUuid is required to upload an annex";
export const CARD_UUID_REQUIRED_REORDER = "cardUuid is required to reorder annexes";

export interface AnnexCalls {
  uploadAnnex(cardUuid: string, file: File, options: UploadAnnexOptions): Promise<AnnexUploadAnswer>;
  deleteAnnex(annexUuid: string): Promise<void>;
  reorderAnnexes(cardUuid: string, annexIds: number[]): Promise<void>;
}

export interface AnnexWriteDeps {
  caches: CardCaches;
  /** The hold, patch and exact restore of writes sent straight to the service. */
  writes: Pick<CardWrites, "direct">;
  calls: AnnexCalls;
  /** The refusal toast of a 403. */
  showForbidden: (error: unknown) => void;
  revokeUrl?: (url: string) => void;
  log?: (text: string, error: unknown) => void;
}

export interface UploadAnnexVariables {
  file: File;
  prepared?: PreparedAnnex;
  onProgress?: (percent: number) => void;
}

const is403 = (error: unknown) => apiErrorStatus(error) === 403;
const refOf = (ids: AnnexCardIds) => ({ id: ids.cardId ?? null, uuid: ids.cardUuid });

export function createAnnexWrites(deps: AnnexWriteDeps) {
  const { caches } = deps;
  const revoke = deps.revokeUrl ?? ((url: string) => URL.revokeObjectURL(url));
  const log = deps.log ?? ((text: string, error: unknown) => console.error(text, error));
  const forbidden = (error: unknown) => {
    if (is403(error)) deps.showForbidden(error);
  };
  // Everything but the details, and only what is not on screen: the cache already shows the change.
  const settle = () => caches.invalidateCardQueries([], { includeCardDataV2: false, refetchType: "inactive" });

  async function upload(ids: AnnexCardIds, variables: UploadAnnexVariables): Promise<Annex | null> {
    const { file } = variables;
    if (!ids.cardUuid) throw new Error(CARD_UUID_REQUIRED_UPLOAD);
    const cardUuid = ids.cardUuid;

    let placeholderUuid: string;
    let localUrl: string;
    if (variables.prepared) {
      ({ placeholderUuid, localUrl } = variables.prepared);
    } else {
      await cancelRefetches(caches.client, cardAttachmentsKey(cardUuid));
      const placeholder = makeAnnexPlaceholder(file, URL.createObjectURL(file), false);
      placeholderUuid = placeholder.uuid;
      localUrl = placeholder._localBlobUrl!;
      writeAnnexes(caches, cardUuid, (list) => [placeholder, ...list]);
      patchCardAnnexFields(caches, ids, 1, isImageAnnex(placeholder) ? toAnnexCover(placeholder) : undefined);
    }
    const wasImage = file.type.startsWith("image/");

    let answer: AnnexUploadAnswer;
    try {
      answer = await deps.calls.uploadAnnex(cardUuid, file, {
        onUploadProgress: ({ loaded, total }) => {
          try {
            variables.onProgress?.(total ? Math.round((loaded / total) * 100) : 0);
          } catch {
            // a view's progress callback must not fail the upload
          }
        },
      });
    } catch (error) {
      forbidden(error);
      const list = writeAnnexes(caches, cardUuid, (items) => items.filter((a) => a.uuid !== placeholderUuid));
      revoke(localUrl);
      patchCardAnnexFields(caches, ids, -1, wasImage ? coverOfList(list) : undefined);
      void settle();
      throw error;
    }

    let stored: Annex | null = answer.annex;
    try {
      if (!stored) {
        writeAnnexes(caches, cardUuid, (items) => items.filter((a) => a.uuid !== placeholderUuid));
        revoke(localUrl);
      } else {
        // an uploaded picture keeps showing the local copy: no second download
        if (isImageAnnex(stored)) stored = { ...stored, urls: { "250": localUrl, "750": localUrl, "1500": localUrl, original: localUrl } };
        const annex = stored;
        const list = writeAnnexes(caches, cardUuid, (items) => {
          const seen = new Set<string>();
          return items
            .map((a) => (a.uuid === placeholderUuid ? annex : a))
            .filter((a) => (a === annex || a.uuid !== annex.uuid) && !seen.has(a.uuid) && (seen.add(a.uuid), true));
        });
        const cover = answer.hasCover ? normalizeAnnex(answer.lastAnnex, list) : isImageAnnex(annex) ? (toAnnexCover(annex) ?? coverOfList(list)) : undefined;
        if (cover !== undefined) patchCardAnnexFields(caches, ids, 0, cover);
      }
    } catch (error) {
      log("[annex upload] onSuccess falhou (upload concluído):", error);
    }
    void settle();
    return stored;
  }

  async function remove(ids: AnnexCardIds, annexUuid: string): Promise<string> {
    const cardUuid = ids.cardUuid;
    try {
      await deps.writes.direct({
        cards: [refOf(ids)],
        families: [cardAttachmentsKey(cardUuid)],
        place: () => {
          const removed = cachedAnnexes(caches, cardUuid)?.find((a) => a.uuid === annexUuid);
          const list = writeAnnexes(caches, cardUuid, (items) => items.filter((a) => a.uuid !== annexUuid));
          patchCardAnnexFields(caches, ids, -1, removed && isImageAnnex(removed) ? coverOfList(list) : undefined);
        },
        send: () => deps.calls.deleteAnnex(annexUuid),
      });
      return annexUuid;
    } catch (error) {
      forbidden(error);
      throw error;
    } finally {
      void settle();
    }
  }

  async function reorder(ids: AnnexCardIds, orderedUuids: readonly string[]): Promise<void> {
    if (!ids.cardUuid) throw new Error(CARD_UUID_REQUIRED_REORDER);
    const cardUuid = ids.cardUuid;
    let annexIds: number[] = [];
    try {
      await deps.writes.direct({
        cards: [refOf(ids)],
        families: [cardAttachmentsKey(cardUuid)],
        place: () => {
          const cached = cachedAnnexes(caches, cardUuid) ?? [];
          const byUuid = new Map(cached.map((a) => [a.uuid, a]));
          const first = orderedUuids.flatMap((uuid) => (byUuid.has(uuid) ? [byUuid.get(uuid)!] : []));
          const wanted = new Set(first.map((a) => a.uuid));
          const list = writeAnnexes(caches, cardUuid, () => [...first, ...cached.filter((a) => !wanted.has(a.uuid))]);
          const cover = coverOfList(list);
          if (cover) patchCardAnnexFields(caches, ids, 0, cover);
          // placeholders and entries the service has not numbered yet are not sent
          annexIds = first.map((a) => a.id).filter((id) => Number.isInteger(id) && id > 0);
        },
        send: () => deps.calls.reorderAnnexes(cardUuid, annexIds),
      });
    } catch (error) {
      forbidden(error);
      throw error;
    }
  }

  /** Uploads a batch one file after another, each placeholder counting its own progress; answers the summary. */
  async function uploadBatch(files: readonly File[], canEdit: boolean, ids: AnnexCardIds): Promise<{ sent: number; failed: number } | null> {
    if (!ids.cardUuid || !canEdit || files.length === 0) return null;
    const prepared = await addAnnexPlaceholders(caches, ids, files);
    let failed = 0;
    for (const item of prepared) {
      setAnnexUploadState(caches, ids.cardUuid, item.placeholderUuid, { _queued: false, _progress: 0 });
      try {
        await upload(ids, {
          file: item.file,
          prepared: item,
          onProgress: (percent) => setAnnexUploadState(caches, ids.cardUuid, item.placeholderUuid, { _progress: percent }),
        });
      } catch (error) {
        log("[annex upload] falhou:", error);
        failed++;
      }
    }
    return { sent: files.length - failed, failed };
  }

  return { upload, remove, reorder, uploadBatch };
}

export type AnnexWrites = ReturnType<typeof createAnnexWrites>;
