import { describe, expect, it } from "vitest";
import { deploymentTagFor, makeChannelName } from "./channel-name";

describe("deployment tag", () => {
  it.each([
    ["http://127.0.0.1:8787/api", "dev"],
    ["http://localhost/api", "dev"],
    ["http://[::1]:8787/api", "dev"],
    ["https://api-d.vorn.example/api", "dev"],
    ["https://api-p.vorn.example/api", "prod"],
    ["https://api.vorn.example/api", "prod"],
    ["not a url", "prod"],
    ["::1", "dev"],
  ])("%s gives %s", (base, tag) => {
    expect(deploymentTagFor(base)).toBe(tag);
  });
});

describe("channelName", () => {
  const prod = makeChannelName("prod");
  it.each([
    ["private-enterprise.7", "private-prod.enterprise.7"],
    ["presence-enterprise.7.note.3", "presence-prod.enterprise.7.note.3"],
    ["chat.12", "prod.chat.12"],
    ["private-prod.enterprise.7", "private-prod.enterprise.7"],
    ["prod.chat.12", "prod.chat.12"],
    ["private-dev.enterprise.7", "private-prod.dev.enterprise.7"],
    ["dev.chat.12", "prod.dev.chat.12"],
  ])("%s becomes %s", (name, tagged) => {
    expect(prod(name)).toBe(tagged);
  });

  it("tags with dev on loopback", () => {
    expect(makeChannelName("dev")("private-user.5")).toBe("private-dev.user.5");
  });
});
