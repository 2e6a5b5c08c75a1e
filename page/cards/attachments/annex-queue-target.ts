// The upload queue's card attachments: the file goes through the annex upload
// and the card's copies take the count and cover the service answers.
import { registerUploadTarget } from "../../outbox";
import { cardStore } from "../page-cards";
import { uploadAnnex } from "./annex-api";
import { cardAttachmentsKey } from "./annex-cache";
import { normalizeAnnex } from "./annex-record";

/** Hands the card attachments' sending to the upload queue; the app runs it once. */
export function bindAnnexUploads(): void {
  registerUploadTarget("card-annex", {
    async upload(target, file, options) {
      const answer = await uploadAnnex(target.cardUuid, file, options);
      const annex = answer.annex;
      cardStore.caches.patchCardInCaches({ cardUuid: target.cardUuid }, (card) => ({
        ...card,
        ...(answer.attachmentsCount !== undefined ? { attachments_count: answer.attachmentsCount } : {}),
        ...(answer.hasCover ? { last_annex: normalizeAnnex(answer.lastAnnex, annex ? [annex] : []) } : {}),
      }));
      return answer;
    },
    afterUpload: (target) => cardStore.caches.client.invalidateQueries({ queryKey: cardAttachmentsKey(target.cardUuid) }),
  });
}
