import { expect, it } from "vitest";
import { useTestServer } from "./support.js";
import { PushSocket } from "./push-socket.js";

const t = useTestServer({ reset: false });

it("walks a new account through the onboarding stages, each save advancing the stage", async () => {
  const email = "founder@demo.vorn.test";
  await t.call("POST", "/api/user", { body: { name: "Fundadora", email, password: "Senha1234", phone: "+5511966665555" } });
  const { token } = await t.signIn(email, "Senha1234");
  await t.call("POST", "/api/email/verify-code", { token, body: { code: (await t.mailbox(email))[0].code } });

  // No company yet: the wizard starts at its first stage.
  const fresh = await t.call("GET", "/api/onboarding/status", { token });
  expect(fresh.body).toMatchObject({ is_completed: false, next_stage: "update_enterprise", onboarding: { stage: "update_enterprise" } });

  // The workspace step creates the company (multipart, with a logo).
  const form = new FormData();
  form.append("name", "Estúdio Aurora");
  form.append("photo", new Blob([Buffer.from("89504e470d0a1a0a", "hex")], { type: "image/png" }), "logo.png");
  const saved = await fetch(`${t.url}/api/onboarding/enterprise`, {
    method: "PUT",
    headers: { Authorization: `Bearer ${token}` },
    body: form,
  }).then((r) => r.json() as Promise<any>);
  expect(saved.enterprise).toMatchObject({ name: "Estúdio Aurora", role: "owner", uuid: expect.any(String) });
  expect(saved.seq).toBeGreaterThan(0);
  const logo = await fetch(saved.enterprise.photo);
  expect([logo.status, logo.headers.get("content-type")]).toEqual([200, "image/png"]);
  const scope = { "X-Enterprise-Id": saved.enterprise.uuid };
  const stage = async () => (await t.call("GET", "/api/onboarding/status", { token, headers: scope })).body;
  expect(await stage()).toMatchObject({ next_stage: "invite_member", update_enterprise: "completed" });

  const invited = await t.call("POST", "/api/onboarding/members/invite", {
    token,
    headers: scope,
    body: { invites: [{ email: "colega@demo.vorn.test", role: "manager" }] },
  });
  expect(invited.body.data).toEqual([expect.objectContaining({ email: "colega@demo.vorn.test", role: "manager" })]);
  expect((await t.mailbox("colega@demo.vorn.test"))[0].link).toMatch(/\/sign-up\/invite\/[0-9a-f-]{36}$/);
  expect(await stage()).toMatchObject({ next_stage: "create_environment", invite_member: "completed" });

  // Another page of the same company hears about the environment; the saving page does not.
  const other = await PushSocket.open(t.url);
  const saver = await PushSocket.open(t.url);
  const channel = `private-dev.enterprise.${saved.enterprise.id}`;
  for (const s of [other, saver]) {
    const auth = await t.call("POST", "/api/broadcasting/auth", { token, body: { socket_id: s.socketId, channel_name: channel } });
    s.send("pusher:subscribe", { channel, auth: auth.body.auth });
    await s.next((m) => m.event === "pusher_internal:subscription_succeeded");
  }

  // No stages sent (the page's defaults untouched): the service creates the three default columns.
  const env = await t.call("PUT", "/api/onboarding/environment", {
    token,
    headers: { ...scope, "X-Socket-ID": saver.socketId },
    body: { name: "Projetos", color: "#2563eb", photo: "🚀", pipelines: [] },
  });
  expect(env.status).toBe(200);
  expect(env.body.data.pipelines.map((p: any) => p.name)).toEqual(["Pendente", "Em progresso", "Concluído"]);
  expect(await stage()).toMatchObject({ completed: "pending", next_stage: "completed", create_environment: "completed" });
  await expect(other.next((m) => m.event === "environment.created")).resolves.toMatchObject({
    data: { environment: { name: "Projetos", uuid: env.body.environment.uuid } },
  });
  await saver.barrier();
  expect(saver.received("environment.created")).toHaveLength(0);

  // Saving again edits the same environment, stages in the order of `sort`.
  const again = await t.call("PUT", "/api/onboarding/environment", {
    token,
    headers: scope,
    body: {
      name: "Projetos 2026",
      color: "#2563eb",
      pipelines: [
        { name: "Feito", sort: 1, color: "#16a34a" },
        { name: "A fazer", sort: 0, photo: "📝" },
      ],
    },
  });
  expect(again.body.environment.uuid).toBe(env.body.environment.uuid);
  expect(again.body.data.pipelines.map((p: any) => [p.name, p.sort, p.photo, p.color])).toEqual([
    ["A fazer", 0, "📝", null],
    ["Feito", 1, null, "#16a34a"],
  ]);
  expect(again.body.seq).toBeGreaterThan(env.body.seq);

  const done = await t.call("POST", "/api/onboarding/complete", { token, headers: scope });
  expect(done.body).toMatchObject({ is_completed: true, completed: "completed" });
  const all = await t.call("GET", "/api/users/all-enterprises", { token });
  expect(all.body.data.enterprises.data.map((e: any) => e.name)).toEqual(["Estúdio Aurora"]);
  other.close();
  saver.close();
});

it("refuses a picture that is not an image", async () => {
  const { token } = await t.signIn("owner@demo.vorn.test");
  const form = new FormData();
  form.append("photo", new Blob(["<script>"], { type: "text/html" }), "x.html");
  const answer = await fetch(`${t.url}/api/onboarding/enterprise`, {
    method: "PUT",
    headers: { Authorization: `Bearer ${token}`, "X-Enterprise-Id": "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b" },
    body: form,
  });
  expect(answer.status).toBe(422);
});

it("answers the status of the user's last company when no company is in scope", async () => {
  const { token } = await t.signIn("owner@demo.vorn.test");
  const status = await t.call("GET", "/api/onboarding/status", { token });
  expect(status.body).toMatchObject({ is_completed: true, enterprise_uuid: "8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b" });
});
