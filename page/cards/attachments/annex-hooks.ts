// The attachment list and its mutations, bound to the page's card caches.
import { useMutation, useQuery } from "@tanstack/react-query";
import { showForbiddenToastFor403 } from "../../companies";
import { i18n } from "../../core/translations";
import { toast } from "../../core/ui/toast";
import { cardStore } from "../page-cards";
import { deleteAnnex, getAnnexes, reorderAnnexes, uploadAnnex } from "./annex-api";
import { firstImageUrl, type Annex, type AnnexCover, type AnnexUploadState } from "./annex-record";
import { addAnnexPlaceholders as addToCaches, cardAttachmentsKey, setAnnexUploadState as setInCaches, type AnnexCardIds } from "./annex-cache";
import { createAnnexWrites, type UploadAnnexVariables } from "./annex-writes";

export const pageAnnexWrites = createAnnexWrites({
  caches: cardStore.caches,
  writes: cardStore.writes,
  calls: { uploadAnnex, deleteAnnex, reorderAnnexes },
  showForbidden: (error) => showForbiddenToastFor403(error),
});

export interface CardAttachments {
  attachments: Annex[];
  lastAnnex: AnnexCover | null;
}

const withCover = (attachments: Annex[]): CardAttachments => ({ attachments, lastAnnex: firstImageUrl(attachments) });

/** The card's attachments, newest first, with the cover of the first image. */
export function useCardAttachments(cardUuid: string | null | undefined, options: { enabled?: boolean } = {}) {
  const enabled = (options.enabled ?? true) && Boolean(cardUuid);
  const query = useQuery({
    queryKey: cardAttachmentsKey(cardUuid ?? ""),
    queryFn: ({ signal }) => getAnnexes(cardUuid!, signal),
    select: withCover,
    staleTime: 30_000,
    refetchOnWindowFocus: false,
    enabled,
  });
  return query;
}

export function useUploadAnnex(ids: AnnexCardIds) {
  return useMutation({ mutationFn: (variables: UploadAnnexVariables) => pageAnnexWrites.upload(ids, variables) });
}

export function useDeleteAnnex(ids: AnnexCardIds) {
  return useMutation({ mutationFn: ({ annexUuid }: { annexUuid: string }) => pageAnnexWrites.remove(ids, annexUuid) });
}

export function useReorderAnnexes(ids: AnnexCardIds) {
  return useMutation({ mutationFn: ({ orderedUuids }: { orderedUuids: string[] }) => pageAnnexWrites.reorder(ids, orderedUuids) });
}

/** The views' intake: the files go one after another and one toast sums them up. */
export async function uploadAnnexBatch(files: readonly File[], canEdit: boolean, ids: AnnexCardIds): Promise<void> {
  const outcome = await pageAnnexWrites.uploadBatch(files, canEdit, ids);
  if (!outcome) return;
  if (outcome.failed === 0) toast.success(i18n.t("attachment_uploaded_successfully", "Anexo enviado com sucesso"));
  else if (outcome.sent === 0) toast.error(i18n.t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde."));
  else toast.warning(`${outcome.sent}/${files.length} anexos enviados.`);
}

/** Draws queued placeholders for a batch in the page's caches. */
export const addAnnexPlaceholders = (ids: AnnexCardIds, files: readonly File[]) => addToCaches(cardStore.caches, ids, files);

/** Merges page-only fields (queued, progress) into one cached entry. */
export const setAnnexUploadState = (cardUuid: string, placeholderUuid: string, fields: AnnexUploadState) =>
  setInCaches(cardStore.caches, cardUuid, placeholderUuid, fields);
