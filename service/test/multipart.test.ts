import { beforeEach, describe, expect, it } from "vitest";
import { extensionOf, isBlocked } from "../src/storage/upload-rules.js";
import { DEMO, companyHeaders as scope, signInEachTest, sqlOf, useTestServer } from "./support.js";

const t = useTestServer();
const { tokens, ids } = signInEachTest(t, ["owner"]);
const { one } = sqlOf(t);

const PARAMS: Record<string, string> = { uuid: DEMO.enterprise.uuid };
const concrete = (url: string) => url.replace(/:(\w+)/g, (_m, name: string) => PARAMS[name] ?? "1").replace("*", "x");

// the back office's routes take the staff sign-in's token
let staffToken = "";
beforeEach(async () => {
  staffToken = await t.staffSignIn();
});
const send = (method: string, path: string, body: BodyInit, headers: Record<string, string> = {}) =>
  fetch(`${t.url}${path}`, { method, body, headers: { Authorization: `Bearer ${path.startsWith("/api/admin/") ? staffToken : tokens.owner}`, ...scope, ...headers } });

const titled = () => {
  const form = new FormData();
  form.append("title", "x");
  return form;
};

describe("multipart bodies", () => {
  it("are refused with 415 by every route that declares a JSON body and no form", async () => {
    const routes = t.server.app.declaredRoutes.filter((r) => r.body && !r.form);
    expect(routes.length).toBeGreaterThan(100);
    const answered: string[] = [];
    for (const { method, url } of routes) {
      const answer = await send(method, concrete(url), titled());
      if (answer.status !== 415) answered.push(`${method} ${url} answered ${answer.status}`);
    }
    expect(answered).toEqual([]);
  });

  it("leave the form-encoded subscription pusher-js sends working", async () => {
    const channel = `private-dev.user.${ids.owner}`;
    const answer = await send("POST", "/api/broadcasting/auth", new URLSearchParams({ socket_id: "1.2", channel_name: channel }).toString(), {
      "Content-Type": "application/x-www-form-urlencoded",
    });
    expect(answer.status).toBe(200);
    expect(await answer.json()).toEqual({ auth: expect.stringMatching(/^vorn-local-key:/) });
  });

  /** Each route that reads a form, with a real target. */
  const formRoutes: [string, string, () => string][] = [
    ["a comment", "POST", () => `/api/cards/${cardOf(DEMO.environments.product.uuid).id}/comments`],
    ["a card file", "POST", () => `/api/cards/${cardOf(DEMO.environments.product.uuid).uuid}/annexes`],
    ["a chat message", "POST", () => `/api/chats/${one<{ id: number }>("SELECT id FROM chats WHERE name = 'Geral'").id}/messages`],
    ["a chat channel", "POST", () => "/api/chats/channels"],
    ["a profile picture", "POST", () => `/api/users/update-profile-picture/${ids.owner}`],
    ["the company logo", "POST", () => `/api/enterprise/add-image/${DEMO.enterprise.uuid}`],
    ["the workspace step", "PUT", () => "/api/onboarding/enterprise"],
    ["a template", "POST", () => "/api/environment-models"],
    ["a template category", "POST", () => "/api/admin/environment-model-categories"],
    ["a WhatsApp file", "POST", () => `/api/wp/numbers/${lead().number}/conversations/${lead().conversation}/media`],
    ["an editor file", "POST", () => "/api/annotation/store-file"],
  ];

  it.each(formRoutes)("cut short are a 400 on %s", async (_what, method, path) => {
    const boundary = "----vorn-cut";
    const cut = `--${boundary}\r\nContent-Disposition: form-data; name="file"; filename="a.txt"\r\nContent-Type: text/plain\r\n\r\nhalf a fi`;
    const answer = await send(method, path(), cut, { "Content-Type": `multipart/form-data; boundary=${boundary}` });
    expect(answer.status).toBe(400);
  });

  it.each([
    ["a comment", (name: string) => send("POST", `/api/cards/${cardOf(DEMO.environments.product.uuid).id}/comments`, fileForm("attachments[]", name, [["comment", "oi"], ["uuid", crypto.randomUUID()]]))],
    ["a card file", (name: string) => send("POST", `/api/cards/${cardOf(DEMO.environments.product.uuid).uuid}/annexes`, fileForm("file", name))],
    ["a chat message", (name: string) => send("POST", `/api/chats/${one<{ id: number }>("SELECT id FROM chats WHERE name = 'Geral'").id}/messages`, fileForm("content[medias][]", name))],
    ["a WhatsApp file", (name: string) => send("POST", `/api/wp/numbers/${lead().number}/conversations/${lead().conversation}/media`, fileForm("file", name, [["type", "document"]]))],
    ["an editor file", (name: string) => send("POST", "/api/annotation/store-file", fileForm("file", name))],
    [
      "an upload session",
      (name: string) =>
        send("POST", "/api/uploads/presign", JSON.stringify({ name, size_bytes: 3, folder: "annexes" }), { "Content-Type": "application/json" }),
    ],
  ] as [string, (name: string) => Promise<Response>][])("refuse a blocked extension behind trailing dots and spaces on %s", async (_what, post) => {
    for (const name of ["evil.php.", "evil.PHP. .", "evil.php  "]) {
      const answer = await post(name);
      expect([name, answer.status]).toEqual([name, 422]);
      expect(JSON.stringify(await answer.json())).toContain("Arquivos .php não são permitidos.");
    }
  });

  it("take the extension a file system keeps", () => {
    expect(["evil.php.", "evil.php. ", "a.tar.gz", ".env", "noext", "x.PNG"].map(extensionOf)).toEqual(["php", "php", "gz", "", "", "png"]);
    expect(isBlocked("evil.php...")).toBe(true);
    expect(isBlocked("notes.txt.")).toBe(false);
  });
});

function cardOf(envUuid: string) {
  return one<{ id: number; uuid: string }>(
    "SELECT c.id, c.uuid FROM cards c JOIN card_pivots p ON p.card_id = c.id JOIN environments e ON e.id = p.environment_id WHERE e.uuid = ? ORDER BY c.id LIMIT 1",
    envUuid,
  );
}

function lead() {
  const row = one<{ number: number; conversation: number }>(
    "SELECT n.id AS number, v.id AS conversation FROM wp_contacts c JOIN wp_numbers n ON n.id = c.wp_number_id JOIN wp_conversations v ON v.contact_id = c.id WHERE c.name = 'Carla Mendes'",
  );
  return row;
}

function fileForm(field: string, name: string, fields: [string, string][] = []) {
  const form = new FormData();
  for (const [key, value] of fields) form.append(key, value);
  form.append(field, new Blob(["<?php echo 1;"]), name);
  return form;
}
