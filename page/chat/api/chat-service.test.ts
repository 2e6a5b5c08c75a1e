// @vitest-environment-options {"url": "http://127.0.0.1:5174/c/8f2c4a6e-1b3d-4e5f-9a7b-0c1d2e3f4a5b/chat"}
import { AxiosError, AxiosHeaders } from "axios";
import { createServer, type AddressInfo } from "node:net";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ApiError, createApiClient } from "../../core/api";
import { startStandIn, type StandIn } from "../testing/stand-in";
import { createChatApi } from "./chat-api";
import { chatError, createChatService } from "./chat-service";
import { audioExtension, messageForm, NIL_UUID, scheduledEditForm, type OutgoingMessage } from "./message-forms";

let standIn: StandIn;
let service: ReturnType<typeof createChatService>;

beforeAll(async () => {
  standIn = await startStandIn();
  const { token } = await standIn.signIn("member@demo.vorn.test");
  localStorage.setItem("token", token);
  service = createChatService(createChatApi(createApiClient(standIn.apiBase)));
  // Starting the service compiles it first; on a busy machine that takes a while.
}, 120_000);
afterAll(async () => {
  await standIn?.stop();
});

/** A port that was just free and is closed again: nothing answers there. */
async function closedPort(): Promise<number> {
  const server = createServer();
  await new Promise<void>((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address() as AddressInfo;
  await new Promise((resolve) => server.close(resolve));
  return port;
}

const file = (name: string, text: string, type: string) => new File([text], name, { type });

async function generalChat() {
  const { data } = await service.listChats();
  const general = data.channel.find((chat) => chat.name === "Geral");
  if (!general) throw new Error("the demo company channel is missing");
  return general;
}

describe("the multipart form of a message", () => {
  it("lists its fields in the order the service reads them", () => {
    const message: OutgoingMessage = {
      params: { chat_id: 1 },
      body: {
        content: {
          text: "oi @Olívia",
          medias: [file("a.txt", "a", "text/plain"), file("b.png", "bb", "image/png")],
          audio: new Blob(["ccc"], { type: "audio/ogg;codecs=opus" }),
          audio_duration: 0,
          mentions: [{ user_id: 7 }],
          scheduled_at: "2026-12-24T10:00:00Z",
        },
        parent_id: 42,
      },
    };
    const form = messageForm(message);
    expect([...form.entries()].map(([key, value]) => [key, typeof value === "string" ? value : (value as File).name])).toEqual([
      ["content[text]", "oi @Olívia"],
      ["content[medias][]", "a.txt"],
      ["content[medias][]", "b.png"],
      ["content[audio]", "audio.ogg"],
      ["content[audio_duration]", "0"],
      ["content[mentions][]", "7"],
      ["scheduled_at", "2026-12-24T10:00:00Z"],
      ["parent_id", "42"],
    ]);
    expect(messageForm({ params: { chat_id: 1 }, body: { content: { text: "" } } }).has("content[audio_duration]")).toBe(false);
  });

  it.each([
    ["audio/mp4", "mp4"],
    ["audio/x-m4a", "mp4"],
    ["audio/ogg", "ogg"],
    ["audio/mpeg", "mp3"],
    ["audio/wav", "wav"],
    ["audio/aac", "webm"],
  ])("names a voice note of type %s with .%s", (type, extension) => {
    expect(audioExtension(type)).toBe(extension);
  });

  it("keeps or drops the old files of a scheduled message", () => {
    expect(scheduledEditForm({ text: "", keepMediaIds: [] }).getAll("keep_media_ids[]")).toEqual([NIL_UUID]);
    expect(scheduledEditForm({ text: "" }).has("keep_media_ids[]")).toBe(false);
    expect(scheduledEditForm({ text: "" }).get("content[text]")).toBe("");
  });
});

describe("chatService against the stand-in", () => {
  it("sends two files, a voice note and a mention as one message, reporting progress", async () => {
    const general = await generalChat();
    const { data: page } = await service.listChatMessages({ params: { chat_id: general.id }, query: { page: 1 } });
    const parent = page.paginate.data.at(-1)!;
    const progress: { loaded: number; total: number }[] = [];
    const medias = [file("a.txt", "a", "text/plain"), file("b.txt", "bb", "text/plain")];
    const audio = new Blob(["ccc"], { type: "audio/webm" });
    const answer = await service.sendMessage(
      { params: { chat_id: general.id }, body: { content: { text: "arquivos", medias, audio, audio_duration: 3, mentions: [{ user_id: 1 }] }, parent_id: parent.id } },
      (report) => progress.push(report),
    );
    expect(answer.data.content.medias.map((m) => m.name)).toEqual(["a.txt", "b.txt"]);
    expect(answer.data.content.audio).toMatchObject({ duration: 3, size: 3 });
    expect(answer.data.parent?.id).toBe(parent.id);
    expect(progress.length).toBeGreaterThan(0);
    expect(progress.every((p) => p.total === 6)).toBe(true);
  });

  it("turns a 404 into an ApiError with the service's status and message", async () => {
    const failure = await service.getChat("999999").catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure).toMatchObject({ status: 404, message: "Conversa não encontrada." });
  });

  it("turns a stopped server into an ApiError of status 500 with the transport's text", async () => {
    const base = `http://127.0.0.1:${await closedPort()}/api`;
    const offline = createChatService(createChatApi(createApiClient(base)));
    const failure = (await offline.listChats().catch((error: unknown) => error)) as ApiError;
    expect(failure).toBeInstanceOf(ApiError);
    expect(failure.status).toBe(500);
    expect(failure.message).not.toBe("");
    expect(failure.message).not.toBe("Erro desconhecido");
  });
});

describe("company webhook refusals", () => {
  const refusal = (data: unknown) => {
    const config = { headers: new AxiosHeaders() };
    return new AxiosError("Request failed with status code 422", "ERR_BAD_REQUEST", config, null, {
      status: 422,
      statusText: "",
      headers: {},
      config,
      data,
    });
  };

  it("read the answer's error text when it has no message; chat methods keep the transport's text", () => {
    expect(chatError("createEnterpriseWebhook", refusal({ error: "URL inválida" })).message).toBe("URL inválida");
    expect(chatError("createChatWebhook", refusal({ error: "URL inválida" })).message).toBe("Request failed with status code 422");
    expect(chatError("createEnterpriseWebhook", refusal({ message: "Sem permissão", error: "x" })).message).toBe("Sem permissão");
  });
});
