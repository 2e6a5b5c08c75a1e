import { describe, expect, it } from "vitest";
import { downloadAnnex, NO_DOWNLOAD_URL } from "./annex-api";
import { firstImageUrl, isImageAnnex, normalizeAnnex, type Annex } from "./annex-record";

const annex = (uuid: string, extension: string, extra: Partial<Annex> = {}): Annex => ({
  id: 1,
  uuid,
  card_id: 7,
  name: `${uuid}.${extension}`,
  extension,
  size: 1,
  path: "",
  created_at: "",
  urls: { "750": `https://files/${uuid}/750` },
  ...extra,
});

describe("the card cover", () => {
  const list = [annex("doc", "pdf"), annex("pic", "jpg")];

  it.each([
    [null, null],
    [{ id: "9", uuid: "s", name: "s.png", extension: "png", url: "https://s" }, { id: 9, uuid: "s", name: "s.png", extension: "png", url: "https://s" }],
    [{ url: "" }, { id: 1, uuid: "pic", name: "pic.jpg", extension: "jpg", url: "https://files/pic/750" }],
    [undefined, { id: 1, uuid: "pic", name: "pic.jpg", extension: "jpg", url: "https://files/pic/750" }],
  ])("from the service's %o", (value, expected) => {
    expect(normalizeAnnex(value, list)).toEqual(expected);
  });

  it("lets the image flag win over the extension", () => {
    expect(isImageAnnex(annex("x", "png", { is_image: false }))).toBe(false);
    expect(isImageAnnex(annex("x", "bin", { is_image: true }))).toBe(true);
    expect(firstImageUrl([annex("x", "png", { is_image: false })])).toBeNull();
  });
});

it("refuses a download without any address before asking anything", async () => {
  await expect(downloadAnnex({ ...annex("x", "pdf"), urls: {} })).rejects.toThrow(NO_DOWNLOAD_URL);
});
