// The push connection registers how to read its socket id; the HTTP client
// reads it for every request without depending on the push module.
let readSocketId: () => string | undefined = () => undefined;

export function setSocketIdSource(source: () => string | undefined): void {
  readSocketId = source;
}

export function currentSocketId(): string | undefined {
  const id = readSocketId();
  return id ? id : undefined;
}
