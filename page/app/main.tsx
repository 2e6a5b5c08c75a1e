import "../core/theme/sign-in.css";
// Created once, in this order: HTTP client, translations. The push connection,
// the query cache and the local database come with the signed-in application.
import "../core/api/api-client";
import "../core/translations/translations";
import { startPage } from "./start-page";

startPage();
