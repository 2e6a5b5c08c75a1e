import { beforeEach, describe, expect, it } from "vitest";
import { DEMO, useTestServer, companyHeaders as scope, sqlOf } from "./support.js";

const t = useTestServer();
let [owner, manager, member] = ["", "", ""];
const MiB = 1_048_576;

beforeEach(async () => {
  [owner, manager, member] = await t.tokensOf("owner", "manager", "member");
});

const { one } = sqlOf(t);
/** The first card of a seeded board. */
const cardOf = (envUuid: string) =>
  one<{ id: number; uuid: string }>(
    "SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? ORDER BY c.id LIMIT 1",
    envUuid,
  );

const post = (token: string, path: string, body: unknown) => t.call("POST", `/api${path}`, { token, body, headers: scope });
const put = (url: string, bytes: Buffer) => fetch(url, { method: "PUT", body: new Uint8Array(bytes) });
const bytes = (size: number, fill = 7) => Buffer.alloc(size, fill);

async function presignedUpload(token: string, name: string, content: Buffer) {
  const presigned = await post(token, "/uploads/presign", { name, size_bytes: content.length, folder: "annexes" });
  expect(presigned.status).toBe(200);
  const { url, path } = presigned.body.data;
  expect((await put(url, content)).status).toBe(200);
  return { url: url as string, path: path as string };
}

async function multipartSession(token: string, size: number, name = "video.mp4") {
  const created = await post(token, "/uploads/multipart/create", { name, size_bytes: size, folder: "annexes", content_type: "video/mp4" });
  expect(created.status).toBe(200);
  return created.body.data as { upload_id: string; path: string; part_size: number; server_side_parts: boolean };
}

async function signPart(token: string, session: { upload_id: string; path: string }, n: number) {
  const signed = await post(token, "/uploads/multipart/sign", { upload_id: session.upload_id, path: session.path, part_numbers: [n] });
  return signed.body.data.urls[0].url as string;
}

describe("presigned uploads", () => {
  it("stores a file at a signed address and attaches it to a card, served as a download", async () => {
    const card = cardOf(DEMO.environments.product.uuid);
    const content = Buffer.from("<svg xmlns='http://www.w3.org/2000/svg'><script>alert(1)</script></svg>");
    const { path } = await presignedUpload(owner, "../../desenho.svg", content);
    expect(path).toMatch(/^annexes\/[0-9a-f-]{36}\/desenho\.svg$/);
    expect((await post(owner, "/uploads/confirm", { path, name: "desenho.svg" })).body.data).toMatchObject({ path, original_name: "../../desenho.svg" });

    const attached = await post(owner, `/cards/${card.uuid}/annexes`, { upload: { path, name: "desenho.svg" } });
    expect(attached.status).toBe(200);
    expect(attached.body).toMatchObject({ attachments_count: 1, data: { name: "desenho.svg", extension: "svg", is_image: true } });
    expect(attached.body.last_annex.uuid).toBe(attached.body.data.uuid);

    const download = await fetch(attached.body.data.urls.original);
    expect(download.status).toBe(200);
    expect(download.headers.get("content-disposition")).toMatch(/^attachment;/);
    expect(download.headers.get("x-content-type-options")).toBe("nosniff");
    expect(Buffer.from(await download.arrayBuffer())).toEqual(content);

    const again = await post(owner, `/cards/${card.uuid}/annexes`, { upload: { path, name: "desenho.svg" } });
    expect(again.status).toBe(409);
    // beyond the body limit of the API's JSON calls: the storage streams it
    await presignedUpload(owner, "big.bin", bytes(6 * MiB));
  });

  it("refuses tampered, expired or foreign addresses and bodies of another size", async () => {
    const presigned = await post(owner, "/uploads/presign", { name: "a.txt", size_bytes: 4, folder: "files" });
    const { url } = presigned.body.data as { url: string };
    const tampered = url.replace(/sig=([0-9a-f])/, (_m, c: string) => `sig=${c === "0" ? "1" : "0"}`);
    const otherPath = url.replace(/path=files%2F/, "path=chat%2F");
    for (const bad of [tampered, otherPath]) expect((await put(bad, Buffer.from("abcd"))).status).toBe(403);
    expect((await put(url, Buffer.from("abcdef"))).status).toBe(400);

    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 2 * 3600 } });
    expect((await put(url, Buffer.from("abcd"))).status).toBe(403);
  });

  it.each([
    [{ name: "script.PHP", size_bytes: 10, folder: "files" }, "name"],
    [{ name: "big.mp4", size_bytes: 2 * 1024 * MiB, folder: "files" }, "size_bytes"],
    [{ name: "a.txt", size_bytes: 10, folder: "../etc" }, "folder"],
  ])("refuses %o", async (body, field) => {
    const answer = await post(owner, "/uploads/presign", body);
    expect(answer.status).toBe(422);
    expect(Object.keys(answer.body.errors)).toContain(field);
  });
});

describe("uploads in parts", () => {
  it("takes parts of 5 MiB, lists them, completes once and answers the same again", async () => {
    const session = await multipartSession(owner, 12 * MiB);
    expect(session).toMatchObject({ part_size: 5 * MiB, server_side_parts: true });
    const sizes = [5 * MiB, 5 * MiB, 2 * MiB];
    const signed = await post(owner, "/uploads/multipart/sign", { upload_id: session.upload_id, path: session.path, part_numbers: [1, 2, 3] });
    const etags: string[] = [];
    for (const [i, size] of sizes.entries()) {
      const answer = await put(signed.body.data.urls[i].url, bytes(size, i));
      expect(answer.status).toBe(200);
      etags.push(answer.headers.get("etag")!);
    }
    const listed = await post(owner, "/uploads/multipart/parts", { upload_id: session.upload_id, path: session.path });
    expect(listed.body.data.parts).toEqual(etags.map((etag, i) => ({ part_number: i + 1, etag })));

    const complete = { upload_id: session.upload_id, path: session.path, name: "video.mp4", parts: etags.map((etag, i) => ({ part_number: i + 1, etag })), expected_parts: 3, size_bytes: 12 * MiB };
    const first = await post(owner, "/uploads/multipart/complete", complete);
    expect(first.status).toBe(200);
    expect((await post(owner, "/uploads/multipart/complete", complete)).body).toEqual(first.body);

    const card = cardOf(DEMO.environments.product.uuid);
    const attached = await post(owner, `/cards/${card.uuid}/annexes`, { upload: { path: session.path, name: "video.mp4" } });
    const stored = Buffer.from(await (await fetch(attached.body.data.urls.original)).arrayBuffer());
    expect(stored.length).toBe(12 * MiB);
    expect([stored[0], stored[5 * MiB], stored[12 * MiB - 1]]).toEqual([0, 1, 2]);
  });

  it("refuses a short part that is not the last, wrong ETags, parts beyond the file and more than 20 at a time", async () => {
    const session = await multipartSession(owner, 12 * MiB);
    const ids = { upload_id: session.upload_id, path: session.path };
    for (const [n, size] of [[1, 3 * MiB], [2, 5 * MiB], [3, 4 * MiB]] as const) {
      expect((await put(await signPart(owner, session, n), bytes(size))).status).toBe(200);
    }
    const complete = (parts: Array<{ part_number: number; etag: string }>) =>
      post(owner, "/uploads/multipart/complete", { ...ids, name: "video.mp4", parts, expected_parts: 3, size_bytes: 12 * MiB });
    expect((await complete([])).body.errors.parts[0]).toMatch(/menos de 5 MiB/);
    expect((await complete([{ part_number: 1, etag: '"nope"' }])).body.errors.parts[0]).toMatch(/ETag/);

    const beyond = await post(owner, "/uploads/multipart/sign", { ...ids, part_numbers: [4] });
    expect(beyond.status).toBe(422);
    const many = await post(owner, "/uploads/multipart/sign", { ...ids, part_numbers: Array.from({ length: 21 }, (_, i) => i + 1) });
    expect(many.status).toBe(422);

    const big = await post(owner, "/uploads/multipart/create", { name: "big.bin", size_bytes: 1024 * MiB + 1, folder: "files" });
    expect(big.status).toBe(422);
  });

  it("lets only the caller touch its session, and abort ends it", async () => {
    const session = await multipartSession(owner, 6 * MiB);
    const ids = { upload_id: session.upload_id, path: session.path };
    for (const call of ["sign", "parts", "abort"]) {
      const body = call === "sign" ? { ...ids, part_numbers: [1] } : ids;
      expect((await post(manager, `/uploads/multipart/${call}`, body)).status).toBe(404);
    }
    const url = await signPart(owner, session, 1);
    const card = cardOf(DEMO.environments.product.uuid);
    expect((await post(manager, `/cards/${card.uuid}/annexes`, { upload: { path: session.path, name: "x.mp4" } })).status).toBe(404);
    expect((await post(owner, "/uploads/multipart/abort", ids)).status).toBe(200);
    expect((await put(url, bytes(5 * MiB))).status).toBe(403);
    expect((await post(owner, "/uploads/multipart/sign", { ...ids, part_numbers: [1] })).status).toBe(409);
  });

  it("plays a storage without readable ETags and a service without ListParts or multipart", async () => {
    await t.call("POST", "/api/__test/storage", { body: { etag_hidden: true, list_parts_missing: true } });
    const session = await multipartSession(owner, 6 * MiB);
    expect(session.server_side_parts).toBe(false);
    const answer = await put(await signPart(owner, session, 1), bytes(5 * MiB));
    expect(answer.status).toBe(200);
    expect(answer.headers.get("etag")).toBeNull();
    expect((await post(owner, "/uploads/multipart/parts", { upload_id: session.upload_id, path: session.path })).status).toBe(501);

    await t.call("POST", "/api/__test/storage", { body: { multipart_missing: true } });
    expect((await post(owner, "/uploads/multipart/create", { name: "a.mp4", size_bytes: 6 * MiB, folder: "files" })).status).toBe(404);
  });
});

describe("card annexes", () => {
  const form = (name: string, content: Buffer) => {
    const data = new FormData();
    data.append("file", new Blob([new Uint8Array(content)]), name);
    return data;
  };
  const postForm = (token: string, cardUuid: string, data: FormData) =>
    fetch(`${t.url}/api/cards/${cardUuid}/annexes`, { method: "POST", body: data, headers: { Authorization: `Bearer ${token}`, ...scope } });

  it("takes a form post, lists newest first, reorders and deletes, keeping the card's counters", async () => {
    const card = cardOf(DEMO.environments.product.uuid);
    const pdf = await (await postForm(owner, card.uuid, form("relatório.pdf", Buffer.from("%PDF-1.4")))).json();
    const png = await (await postForm(owner, card.uuid, form("foto.png", bytes(6 * MiB)))).json();
    expect(png).toMatchObject({ attachments_count: 2, last_annex: { uuid: png.data.uuid } });
    expect(pdf.data.name).toBe("relatório.pdf");

    const list = async () => (await t.call("GET", `/api/cards/${card.uuid}/annexes`, { token: member, headers: scope })).body.data.map((a: { name: string }) => a.name);
    expect(await list()).toEqual(["foto.png", "relatório.pdf"]);

    const reorder = await t.call("PUT", `/api/cards/${card.uuid}/annexes/reorder`, { token: owner, headers: scope, body: { annexes: [pdf.data.id] } });
    expect(reorder.status).toBe(200);
    expect(await list()).toEqual(["relatório.pdf", "foto.png"]);
    const foreign = await t.call("PUT", `/api/cards/${card.uuid}/annexes/reorder`, { token: owner, headers: scope, body: { annexes: [999999] } });
    expect(foreign.status).toBe(422);

    expect((await t.call("DELETE", `/api/annexes/${png.data.uuid}`, { token: owner, headers: scope })).status).toBe(200);
    const details = await t.call("GET", `/api/card/${card.uuid}`, { token: owner, headers: scope });
    expect(details.body.card).toMatchObject({ attachments_count: 1, last_annex: null });
  });

  it("refuses blocked extensions and writes by those who may only look or not see the board", async () => {
    const finance = cardOf(DEMO.environments.finance.uuid);
    const product = cardOf(DEMO.environments.product.uuid);
    const blocked = await postForm(owner, product.uuid, form("run.exe", Buffer.from("MZ")));
    expect(blocked.status).toBe(422);
    expect((await postForm(member, finance.uuid, form("a.txt", Buffer.from("x")))).status).toBe(403);
    expect([403, 404]).toContain((await t.call("GET", `/api/cards/${finance.uuid}/annexes`, { token: manager, headers: scope })).status);

    const mine = await (await postForm(owner, finance.uuid, form("a.txt", Buffer.from("x")))).json();
    expect((await t.call("DELETE", `/api/annexes/${mine.data.uuid}`, { token: member, headers: scope })).status).toBe(403);
  });
});

describe("download addresses", () => {
  const listed = async (token: string) => {
    const card = one<{ uuid: string }>("SELECT uuid FROM cards WHERE title = ?", "Roteiro do webinar");
    const list = await t.call("GET", `/api/cards/${card.uuid}/annexes`, { token, headers: scope });
    return list.body.data[0].urls.original as string;
  };

  it("live an hour at most", async () => {
    const url = await listed(member);
    const expires = Number(new URL(url).searchParams.get("expires"));
    expect(expires - Date.now() / 1000).toBeLessThanOrEqual(3600);
    expect((await fetch(url)).status).toBe(200);
    await t.call("POST", "/api/__test/clock", { body: { advance_seconds: 3601 } });
    expect((await fetch(url)).status).toBe(403);
  });

  it("made for a reader stop working once the reader no longer sees the card", async () => {
    const [mine, owners] = [await listed(member), await listed(owner)];
    const { db } = sqlOf(t);
    const env = one<{ id: number }>("SELECT id FROM environments WHERE uuid = ?", DEMO.environments.marketing.uuid).id;
    db().prepare("UPDATE environments SET permission = 'private' WHERE id = ?").run(env);
    db().prepare("DELETE FROM environment_members WHERE environment_id = ? AND user_id = (SELECT id FROM users WHERE email = ?)").run(env, DEMO.users.member.email);
    expect((await fetch(mine)).status).toBe(403);
    expect((await fetch(owners)).status).toBe(200);
    // the reader is part of what is signed
    expect((await fetch(mine.replace(/reader=\d+/, `reader=${one<{ id: number }>("SELECT id FROM users WHERE email = ?", DEMO.users.owner.email).id}`))).status).toBe(403);
  });
});

describe("demo files", () => {
  it("give a Marketing card a picture as its cover and another a text file", async () => {
    const card = one<{ uuid: string }>("SELECT uuid FROM cards WHERE title = ?", "Ilustrações do site");
    const details = await t.call("GET", `/api/card/${card.uuid}`, { token: owner, headers: scope });
    expect(details.body.card).toMatchObject({ attachments_count: 1, last_annex: { name: "ilustracao-home.png" } });
    const picture = Buffer.from(await (await fetch(details.body.card.last_annex.url)).arrayBuffer());
    expect(picture.subarray(1, 4).toString("latin1")).toBe("PNG");
    const script = one<{ uuid: string }>("SELECT uuid FROM cards WHERE title = ?", "Roteiro do webinar");
    const list = await t.call("GET", `/api/cards/${script.uuid}/annexes`, { token: owner, headers: scope });
    expect(list.body.data.map((a: { name: string }) => a.name)).toEqual(["roteiro-webinar.txt"]);
  });
});
