import { toast } from "../core/ui/toast";
import { isDesktop } from "./desktop-bridge";
import { cleanFileName, confinedPath, nameCandidates } from "./download-names";
import { invokeNative } from "./native-commands";
import { getAppSetting, setAppSetting } from "./settings-store";
import { dirname, joinPath, pathExists, resolveDownloadsDirectory, shellOpen, writeNewFile } from "./shell-files";
import { text } from "./texts";

/** The written file's full path in the shell; null when the browser saved it. */
export interface DownloadResult {
  path: string | null;
}

/** The folder downloads go to: the user's choice, else the system downloads folder. */
export async function getDownloadFolder(): Promise<string> {
  return (await getAppSetting("download_folder")) ?? (await resolveDownloadsDirectory());
}

export function setDownloadFolder(folder: string): Promise<void> {
  return setAppSetting("download_folder", folder);
}

async function fetchBytes(url: string): Promise<Uint8Array> {
  // Signed file addresses carry their own authorisation: a plain request.
  const response = await fetch(url);
  if (!response.ok) throw new Error(`HTTP error! status: ${response.status}`);
  return new Uint8Array(await response.arrayBuffer());
}

/**
 * Writes the bytes under the first free name of the clash rule. Each file is
 * created exclusively, so a file that appears meanwhile is never overwritten:
 * a lost race moves on to the next name.
 */
export async function saveIntoFolder(folder: string, fileName: string, bytes: Uint8Array): Promise<string> {
  for (const candidate of nameCandidates(cleanFileName(fileName))) {
    const path = confinedPath(folder, candidate, await joinPath(folder, candidate));
    if (path === null) throw new Error(`download path outside ${folder}: ${candidate}`);
    if (await pathExists(path)) continue;
    try {
      await writeNewFile(path, bytes);
      return path;
    } catch (error) {
      if (await pathExists(path).catch(() => false)) continue;
      console.error("[downloadFileDesktop] writeFile failed for ", path, folder, error);
      throw error;
    }
  }
  throw new Error(`no free name for ${fileName} in ${folder}`);
}

/** The shell's download: the page writes the bytes into the download folder. */
export async function downloadFileDesktop(url: string, fileName: string): Promise<DownloadResult> {
  const bytes = await fetchBytes(url);
  const folder = await getDownloadFolder();
  return { path: await saveIntoFolder(folder, fileName, bytes) };
}

function clickTemporaryLink(configure: (link: HTMLAnchorElement) => void): void {
  const link = document.createElement("a");
  configure(link);
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
}

/** The browser's download: a temporary link; on failure the address opens in a tab. */
export async function downloadFileBrowser(url: string, fileName: string): Promise<DownloadResult> {
  try {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`HTTP error! status: ${response.status}`);
    const objectUrl = URL.createObjectURL(await response.blob());
    try {
      clickTemporaryLink((link) => {
        link.href = objectUrl;
        link.download = fileName;
      });
    } finally {
      URL.revokeObjectURL(objectUrl);
    }
    return { path: null };
  } catch (error) {
    console.warn("Download failed, falling back to opening in a new tab:", error);
    clickTemporaryLink((link) => {
      link.href = url;
      link.target = "_blank";
      link.rel = "noreferrer";
      link.download = fileName;
    });
    throw error;
  }
}

export function downloadFile(url: string, fileName: string): Promise<DownloadResult> {
  return isDesktop() ? downloadFileDesktop(url, fileName) : downloadFileBrowser(url, fileName);
}

/** Shows a saved file in the file manager, else opens its folder. */
export async function revealDownloadedFile(path: string): Promise<void> {
  const shown = await invokeNative("reveal_in_file_manager", { path }).catch((error: unknown) => {
    console.warn("[downloadWithToast] reveal_in_file_manager failed for ", path, error);
    return false;
  });
  if (shown === true) return;
  let folder = path;
  try {
    folder = await dirname(path);
    await shellOpen(folder);
  } catch (error) {
    console.error("[downloadWithToast] failed to open folder ", folder, error);
  }
}

/** Toasts for a download in progress; resolves or rejects with the download itself. */
export async function downloadWithToast<T extends DownloadResult>(download: Promise<T>, label?: string): Promise<T> {
  const name = label?.trim() || text("chat_page.download.default_name", "arquivo");
  const id = toast.loading(text("chat_page.download.loading", "Baixando {{label}}…", { label: name }));
  try {
    const result = await download;
    const done = text("chat_page.download.success", "Download de {{label}} concluído", { label: name });
    const path = result.path;
    if (isDesktop() && path) {
      toast.success(done, {
        id,
        action: {
          label: text("chat_page.download.open_folder", "Abrir pasta"),
          onClick: () => void revealDownloadedFile(path),
        },
      });
    } else {
      toast.success(done, { id });
    }
    return result;
  } catch (error) {
    toast.error(text("chat_page.download.error", "Erro ao baixar {{label}}", { label: name }), { id });
    throw error;
  }
}

export function downloadUrlWithToast(url: string, name?: string): Promise<DownloadResult> {
  return downloadWithToast(downloadFile(url, name ?? ""), name);
}
