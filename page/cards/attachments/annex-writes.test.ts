import "fake-indexeddb/auto";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { cardWorld } from "../testkit/card-world";
import { annexVariantUrl, type Annex } from "./annex-record";
import { cardAttachmentsKey } from "./annex-cache";
import { createAnnexWrites, type AnnexCalls } from "./annex-writes";
import type { AnnexUploadAnswer } from "./annex-api";

const CARD = { cardId: 7, cardUuid: "card-7" };

const annex = (id: number, extension: string, extra: Partial<Annex> = {}): Annex => ({
  id,
  uuid: `a-${id}`,
  card_id: 7,
  name: `file-${id}.${extension}`,
  extension,
  size: 10,
  path: `annexes/x/file-${id}.${extension}`,
  created_at: "2026-12-01T10:00:00Z",
  urls: { "250": `https://files/${id}/250`, "750": `https://files/${id}/750`, "1500": `https://files/${id}/1500`, original: `https://files/${id}` },
  ...extra,
});

const refusal403 = Object.assign(new Error("forbidden"), { response: { status: 403 } });

const worlds: Array<ReturnType<typeof cardWorld>> = [];
afterEach(() => worlds.splice(0).forEach((w) => w.dispose()));

function world(list: Annex[], calls: Partial<AnnexCalls> = {}) {
  const cards = cardWorld();
  worlds.push(cards);
  const { client } = cards;
  const caches = cards.store.caches;
  client.setQueryData(cardAttachmentsKey(CARD.cardUuid), list);
  client.setQueryData(["cardDataV2", CARD.cardUuid], { card: { id: 7, uuid: "card-7", attachments_count: list.length, last_annex: null } });
  const showForbidden = vi.fn();
  const writes = createAnnexWrites({
    caches,
    writes: cards.store.writes,
    calls: {
      uploadAnnex: calls.uploadAnnex ?? (async () => ({ annex: null, hasCover: false, lastAnnex: undefined })),
      deleteAnnex: calls.deleteAnnex ?? (async () => {}),
      reorderAnnexes: calls.reorderAnnexes ?? (async () => {}),
    },
    showForbidden,
    revokeUrl: () => {},
    log: () => {},
  });
  const attachments = () => client.getQueryData<Annex[]>(cardAttachmentsKey(CARD.cardUuid))!;
  const card = () => client.getQueryData<{ card: Record<string, unknown> }>(["cardDataV2", CARD.cardUuid])!.card;
  const cached = () => client.getQueryCache().getAll().map((q) => [q.queryKey, q.state.data]);
  return { writes, attachments, card, cached, showForbidden };
}

const file = (name: string, type: string) => new File(["x"], name, { type });

beforeEach(() => {
  let n = 0;
  vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: () => `blob:local-${++n}`, revokeObjectURL: () => {} }));
});
afterEach(() => vi.unstubAllGlobals());

describe("annex variants", () => {
  it.each([
    [{ extension: "gif", urls: { "250": "s", original: "o" } }, "250", "o"],
    [{ extension: "png", urls: { "1500": "l" } }, "250", "l"],
    [{ extension: "png", urls: { "250": "s", "750": "m" } }, "original", "m"],
    [{ extension: "png", urls: null }, "750", undefined],
  ] as const)("%o at %s", (a, wanted, expected) => {
    expect(annexVariantUrl(a as never, wanted)).toBe(expected);
  });
});

describe("uploading an annex", () => {
  it("shows a placeholder while sending, then the service's annex with the local picture and the card's cover", async () => {
    let release!: (answer: AnnexUploadAnswer) => void;
    const w = world([annex(1, "pdf")], { uploadAnnex: () => new Promise((r) => (release = r)) });
    const done = w.writes.upload(CARD, { file: file("foto.png", "image/png") });
    await vi.waitFor(() => expect(w.attachments()).toHaveLength(2));
    expect(w.attachments()[0]).toMatchObject({ id: -1, _uploading: true, _queued: false, urls: { "250": "blob:local-1" } });
    expect(w.card()).toMatchObject({ attachments_count: 2, last_annex: { url: "blob:local-1" } });

    release({ annex: annex(2, "png"), hasCover: true, lastAnnex: { id: 2, uuid: "a-2", name: "file-2.png", extension: "png", url: "https://files/2/250" } });
    await done;
    expect(w.attachments().map((a) => a.uuid)).toEqual(["a-2", "a-1"]);
    expect(w.attachments()[0]!.urls?.original).toBe("blob:local-1");
    expect(w.card()).toMatchObject({ attachments_count: 2, last_annex: { id: 2, url: "https://files/2/250" } });
  });

  it("puts list and counters back when the service refuses, with the 403 toast", async () => {
    const w = world([annex(1, "png")], { uploadAnnex: async () => Promise.reject(refusal403) });
    await expect(w.writes.upload(CARD, { file: file("b.png", "image/png") })).rejects.toBe(refusal403);
    expect(w.attachments().map((a) => a.uuid)).toEqual(["a-1"]);
    expect(w.card()).toMatchObject({ attachments_count: 1, last_annex: { uuid: "a-1" } });
    expect(w.showForbidden).toHaveBeenCalledTimes(1);
  });

  it("sends a batch one by one and counts what failed", async () => {
    const sent: string[] = [];
    const w = world([], {
      uploadAnnex: async (_card, f) => {
        sent.push(f.name);
        if (f.name === "2.txt") throw new Error("HTTP 500");
        return { annex: annex(sent.length, "txt", { uuid: `u-${f.name}` }), hasCover: false, lastAnnex: undefined };
      },
    });
    const outcome = await w.writes.uploadBatch([file("1.txt", "text/plain"), file("2.txt", "text/plain"), file("3.txt", "text/plain")], true, CARD);
    expect(sent).toEqual(["1.txt", "2.txt", "3.txt"]);
    expect(outcome).toEqual({ sent: 2, failed: 1 });
    expect(w.attachments().map((a) => a.uuid)).toEqual(["u-1.txt", "u-3.txt"]);
    expect(w.card()).toMatchObject({ attachments_count: 2 });
    expect(await w.writes.uploadBatch([file("x.txt", "text/plain")], false, CARD)).toBeNull();
  });
});

describe("deleting and reordering", () => {
  it("clears the cover when the only image goes, and puts everything back on failure", async () => {
    const ok = world([annex(1, "png"), annex(2, "pdf")]);
    ok.card().last_annex = { uuid: "a-1" };
    await ok.writes.remove(CARD, "a-1");
    expect(ok.attachments().map((a) => a.uuid)).toEqual(["a-2"]);
    expect(ok.card()).toMatchObject({ attachments_count: 1, last_annex: null });

    const refused = world([annex(1, "png"), annex(2, "pdf")], { deleteAnnex: async () => Promise.reject(refusal403) });
    refused.card().last_annex = { uuid: "a-1" };
    const before = refused.cached();
    await expect(refused.writes.remove(CARD, "a-1")).rejects.toBe(refusal403);
    expect(refused.cached()).toEqual(before);
    expect(refused.showForbidden).toHaveBeenCalledTimes(1);
  });

  it("moves the cover to the new first image and sends only numbered annexes", async () => {
    const reorder = vi.fn(async () => {});
    const w = world([annex(-1, "png", { uuid: "optimistic-x" }), annex(1, "png"), annex(2, "jpg")], { reorderAnnexes: reorder });
    await w.writes.reorder(CARD, ["a-2", "optimistic-x", "a-1"]);
    expect(w.attachments().map((a) => a.uuid)).toEqual(["a-2", "optimistic-x", "a-1"]);
    expect(w.card()).toMatchObject({ last_annex: { uuid: "a-2" } });
    expect(reorder).toHaveBeenCalledWith("card-7", [2, 1]);
  });

  it("restores the old order and the cover exactly when the reorder fails", async () => {
    const w = world([annex(1, "png"), annex(2, "jpg")], { reorderAnnexes: async () => Promise.reject(new Error("offline")) });
    const before = w.cached();
    await expect(w.writes.reorder(CARD, ["a-2", "a-1"])).rejects.toThrow("offline");
    expect(w.attachments().map((a) => a.uuid)).toEqual(["a-1", "a-2"]);
    expect(w.cached()).toEqual(before);
  });
});
