// Files attached to cards: the record, the service calls, the cached list with
// the card cover, and the upload, delete and reorder mutations.
export {
  ANNEX_VARIANTS,
  annexOriginalUrl,
  annexSchema,
  annexVariantUrl,
  firstImageUrl,
  isImageAnnex,
  isPlaceholder,
  isVideoAnnex,
  makeAnnexPlaceholder,
  normalizeAnnex,
  parseAnnexList,
  toAnnexCover,
  type Annex,
  type AnnexCover,
  type AnnexUploadState,
  type AnnexVariant,
} from "./annex-record";
export {
  NO_DOWNLOAD_URL,
  attachUploadedAnnex,
  deleteAnnex,
  downloadAnnex,
  getAnnexes,
  reorderAnnexes,
  uploadAnnex,
  uploadAnnexForm,
  type AnnexUploadAnswer,
  type UploadAnnexOptions,
} from "./annex-api";
export { ATTACHMENTS_FAMILY, cardAttachmentsKey, type AnnexCardIds, type PreparedAnnex } from "./annex-cache";
export { CARD_UUID_REQUIRED_REORDER, CARD_UUID_REQUIRED_UPLOAD, createAnnexWrites, type AnnexWrites, type UploadAnnexVariables } from "./annex-writes";
export {
  addAnnexPlaceholders,
  pageAnnexWrites,
  setAnnexUploadState,
  uploadAnnexBatch,
  useCardAttachments,
  useDeleteAnnex,
  useReorderAnnexes,
  useUploadAnnex,
  type CardAttachments,
} from "./annex-hooks";

