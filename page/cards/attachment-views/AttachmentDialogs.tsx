// The viewers and the delete confirmation both views open.
import { useTranslation } from "react-i18next";
import { Corfirm } from "../../core/components";
import { AnnexDocumentPreview } from "../previews/AnnexDocumentPreview";
import { ChatImageViewer } from "../../media";
import type { useAttachmentViews } from "./use-attachment-views";

export function AttachmentDialogs({ views }: { views: ReturnType<typeof useAttachmentViews> }) {
  const { t } = useTranslation();
  return (
    <>
      <ChatImageViewer items={views.media} index={views.viewerIndex} onIndexChange={views.setViewerIndex} onClose={views.closeViewer} />
      <AnnexDocumentPreview annex={views.previewed} onClose={views.closePreview} />
      <Corfirm
        isOpen={views.deleting !== null}
        setIsOpen={(open) => !open && views.cancelDelete()}
        onCancel={views.cancelDelete}
        onConfirm={views.confirmDelete}
        title={t("want_to_delete_the_attachment", "Quer excluir este anexo?")}
        itemName={views.deleting?.name ?? ""}
      />
    </>
  );
}
