import "./theme/theme.css";
// Created once, in this order: push connection, HTTP client, query cache with
// its card index, local database with the cache persister, translations.
import "./push/push-client";
import "./api/api-client";
import "./query/query-client";
import "./query/persistence";
import "./translations/translations";
import { startPage } from "./boot/start-page";

startPage();
