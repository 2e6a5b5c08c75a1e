// Local pictures of images being uploaded, by placeholder id, so a finished
// image shows at once without loading its remote copy.
const previews = new Map<string, string>();

export function localPreviewFor(placeholderId: string, file: File): string {
  let url = previews.get(placeholderId);
  if (!url) {
    url = URL.createObjectURL(file);
    previews.set(placeholderId, url);
  }
  return url;
}

export const localPreview = (placeholderId: unknown) => (typeof placeholderId === "string" ? previews.get(placeholderId) : undefined);

/** Frees a local picture: its upload failed or its element left the document. */
export function dropLocalPreview(placeholderId: unknown) {
  if (typeof placeholderId !== "string") return;
  const url = previews.get(placeholderId);
  if (url) URL.revokeObjectURL(url);
  previews.delete(placeholderId);
}
