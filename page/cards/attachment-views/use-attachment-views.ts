// What the strip and the tab share: opening, downloading, deleting and
// reordering attachments, and keeping the card's counter and cover in step
// with the list.
import { useCallback, useEffect, useMemo, useState } from "react";
import { arrayMove } from "@dnd-kit/sortable";
import { useTranslation } from "react-i18next";
import { previewKind } from "../../core/files";
import { toast } from "../../core/ui/toast";
import { cardStore } from "../page-cards";
import { firstImageUrl, isImageAnnex, isVideoAnnex, useDeleteAnnex, useReorderAnnexes, type Annex, type AnnexCardIds } from "../attachments";
import { downloadAnnexWithToast } from "../previews/annex-download";
import type { MediaItem } from "../../media";

const viewable = (annex: Annex) => (isImageAnnex(annex) && Boolean(annex.urls?.["1500"])) || (isVideoAnnex(annex) && Boolean(annex.urls?.original));

/** The pictures and videos of the list, in list order, as the media viewer shows them. */
function mediaOf(list: readonly Annex[]): { items: MediaItem[]; uuids: string[] } {
  const shown = list.filter((annex) => !annex._uploading && viewable(annex));
  return {
    items: shown.map((annex) => ({
      url: (isVideoAnnex(annex) ? annex.urls?.original : annex.urls?.["1500"]) ?? "",
      name: annex.name,
      kind: isVideoAnnex(annex) ? "video" : "image",
      isPdf: false,
    })),
    uuids: shown.map((annex) => annex.uuid),
  };
}

export const downloadAttachment = downloadAnnexWithToast;

export function useAttachmentViews(ids: AnnexCardIds | null, list: readonly Annex[]) {
  const { t } = useTranslation();
  const failed = useCallback(() => toast.error(t("something_went_wrong", "Algo deu errado. Tente novamente mais tarde.")), [t]);
  const target = ids ?? { cardUuid: "" };
  const reorder = useReorderAnnexes(target);
  const remove = useDeleteAnnex(target);
  const [viewerIndex, setViewerIndex] = useState<number | null>(null);
  const [previewed, setPreviewed] = useState<Annex | null>(null);
  const [deleting, setDeleting] = useState<Annex | null>(null);
  const media = useMemo(() => mediaOf(list), [list]);

  // the card shows how many files it has and its cover wherever it is cached
  const count = list.length;
  const cover = useMemo(() => firstImageUrl([...list]), [list]);
  const cardUuid = ids?.cardUuid ?? null;
  const cardId = ids?.cardId ?? null;
  useEffect(() => {
    if (!cardUuid) return;
    cardStore.caches.patchCardInCaches({ cardId, cardUuid }, (card) => {
      const nextCover = cover ?? card.last_annex ?? null;
      if (card.attachments_count === count && JSON.stringify(card.last_annex ?? null) === JSON.stringify(nextCover)) return card;
      return { ...card, attachments_count: count, last_annex: nextCover };
    });
  }, [cardUuid, cardId, count, cover]);

  const open = useCallback(
    (annex: Annex) => {
      if (annex._uploading) return;
      const at = media.uuids.indexOf(annex.uuid);
      if (at >= 0) setViewerIndex(at);
      else if (previewKind(annex.extension)) setPreviewed(annex);
      else void downloadAttachment(annex);
    },
    [media],
  );

  /** Moves the dragged attachment to where it was dropped, in the whole list. */
  const move = useCallback(
    (activeUuid: string, overUuid: string) => {
      const from = list.findIndex((annex) => annex.uuid === activeUuid);
      const to = list.findIndex((annex) => annex.uuid === overUuid);
      if (from < 0 || to < 0 || from === to || !ids) return;
      const orderedUuids = arrayMove([...list], from, to).map((annex) => annex.uuid);
      reorder.mutateAsync({ orderedUuids }).catch(failed);
    },
    [list, ids, reorder, failed],
  );

  const confirmDelete = useCallback(async () => {
    if (!deleting) return;
    try {
      await remove.mutateAsync({ annexUuid: deleting.uuid });
      toast.success(t("attachment_deleted_successfully", "Anexo excluído com sucesso"));
      setDeleting(null);
    } catch {
      failed();
    }
  }, [deleting, remove, t, failed]);

  return {
    open,
    move,
    media: media.items,
    viewerIndex,
    setViewerIndex,
    closeViewer: useCallback(() => setViewerIndex(null), []),
    previewed,
    closePreview: useCallback(() => setPreviewed(null), []),
    deleting,
    askDelete: setDeleting,
    cancelDelete: useCallback(() => setDeleting(null), []),
    confirmDelete,
  };
}
