import { z } from "zod";
import { apiClient } from "../core/api";

const optionalText = z.string().nullish().transform((text) => text ?? undefined).catch(undefined);

const LinkPreviewSchema = z.object({
  title: optionalText,
  description: optionalText,
  image: optionalText,
  siteName: optionalText,
  favicon: optionalText,
});

/** What the service tells of a web page; every field may be missing. */
export type LinkPreviewData = z.infer<typeof LinkPreviewSchema>;

/** GET /link-preview?url=…; rejects on failure and each caller decides what to show. */
export async function fetchLinkPreview(url: string): Promise<LinkPreviewData> {
  const answer = await apiClient.get("/link-preview", { params: { url } });
  return LinkPreviewSchema.parse(answer.data);
}
