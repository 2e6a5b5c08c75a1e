// The stand-in's object storage: the files on disk, the signed addresses to
// them, and the switches tests use to play a storage or service that lacks a
// feature the page must work around.
import type { Db } from "../db/database.js";
import { ObjectStore } from "./object-store.js";
import { UrlSigner } from "./signing.js";

export { ObjectStore, TooLarge, UPLOAD_FOLDERS, cleanFileName, isObjectPath, newObjectPath, type UploadFolder } from "./object-store.js";
export { UrlSigner, type SignedTarget } from "./signing.js";

export interface StorageSwitches {
  /** Part answers carry no ETag, as a storage whose CORS rules do not expose it. */
  etagHidden: boolean;
  /** The service cannot list the stored parts of a session. */
  listPartsMissing: boolean;
  /** The service has no multipart calls at all. */
  multipartMissing: boolean;
}

/** How long a download address lives at most. */
export const DOWNLOAD_TTL_SECONDS = 3600;
/** Addresses made within the same ten minutes are the same, so pictures stay cached meanwhile. */
const DOWNLOAD_WINDOW_SECONDS = 600;

export class Storage {
  readonly objects: ObjectStore;
  readonly signer = new UrlSigner();
  readonly switches: StorageSwitches = { etagHidden: false, listPartsMissing: false, multipartMissing: false };

  constructor(
    root: string,
    /** The service's public origin, read when an address is made (it is known only once the server listens). */
    private readonly origin: () => string,
    private readonly nowSeconds: () => number,
  ) {
    this.objects = new ObjectStore(root);
  }

  resetSwitches(): void {
    Object.assign(this.switches, { etagHidden: false, listPartsMissing: false, multipartMissing: false });
  }

  /** Where the page PUTs a whole object or one part. */
  uploadUrl(path: string, upload: string, part: number, ttlSeconds: number): string {
    const query = this.signer.query({ method: "PUT", path, upload, part, reader: 0, expires: this.nowSeconds() + ttlSeconds });
    return `${this.origin()}/api/storage/object?${query}`;
  }

  /**
   * A download address, good for at most an hour. One made for a reader (an
   * answer to that person alone) works only while they may still see the
   * file; one without (an address pushed to a whole board) only expires.
   */
  /** A download address that lives `ttlSeconds` from now, for files handed out one at a time (exports). */
  shortDownloadUrl(path: string, ttlSeconds: number): string {
    return `${this.origin()}/api/storage/object?${this.signer.query({ method: "GET", path, upload: "", part: 0, reader: 0, expires: this.nowSeconds() + ttlSeconds })}`;
  }

  downloadUrl(path: string, reader = 0): string {
    const expires = Math.floor(this.nowSeconds() / DOWNLOAD_WINDOW_SECONDS) * DOWNLOAD_WINDOW_SECONDS + DOWNLOAD_TTL_SECONDS;
    return `${this.origin()}/api/storage/object?${this.signer.query({ method: "GET", path, upload: "", part: 0, reader, expires })}`;
  }
}

// The card answers of the models draw the cover's address through the storage of their database.
const storages = new WeakMap<Db, Storage>();
export const bindStorage = (db: Db, storage: Storage): void => void storages.set(db, storage);
export const storageOf = (db: Db): Storage | undefined => storages.get(db);
