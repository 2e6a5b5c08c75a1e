import { toast } from "../../core/ui";

/** Copies a text, telling the person whether it worked. */
export async function copyWithToast(text: string, done: string, failed: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text);
    toast.success(done);
    return true;
  } catch {
    toast.error(failed);
    return false;
  }
}
