// Typed calls of the shell's path, file, dialog and opener services.

import { base64ToBytes, bytesToBase64 } from "./base64";
import { invokeShell } from "./desktop-bridge";

// The path service names standard folders by number; 7 is the downloads folder.
const DOWNLOAD_DIRECTORY = 7;

export function resolveDownloadsDirectory(): Promise<string> {
  return invokeShell<string>("plugin:path|resolve_directory", { directory: DOWNLOAD_DIRECTORY });
}

export function joinPath(...paths: string[]): Promise<string> {
  return invokeShell<string>("plugin:path|join", { paths });
}

export function dirname(path: string): Promise<string> {
  return invokeShell<string>("plugin:path|dirname", { path });
}

export async function pathExists(path: string): Promise<boolean> {
  return (await invokeShell<unknown>("plugin:fs|exists", { path })) === true;
}

/** Writes a new file; fails when a file of that path already exists. */
export function writeNewFile(path: string, bytes: Uint8Array): Promise<void> {
  return invokeShell<void>("plugin:fs|write_file", {
    path,
    data: bytesToBase64(bytes),
    options: { createNew: true },
  });
}

export async function readFileBytes(path: string): Promise<Uint8Array<ArrayBuffer>> {
  return base64ToBytes(await invokeShell<string>("plugin:fs|read_file", { path }));
}

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  multiple?: boolean;
  directory?: boolean;
  filters?: FileFilter[];
  defaultPath?: string;
}

/** The chosen paths; empty when the dialog was cancelled. */
export async function openDialog(options: OpenDialogOptions): Promise<string[]> {
  const answer = await invokeShell<unknown>("plugin:dialog|open", { options });
  if (typeof answer === "string") return [answer];
  if (Array.isArray(answer)) return answer.filter((p): p is string => typeof p === "string");
  return [];
}

/** Hands a URL or a folder to the system opener. */
export function shellOpen(path: string): Promise<void> {
  return invokeShell<void>("plugin:shell|open", { path });
}
